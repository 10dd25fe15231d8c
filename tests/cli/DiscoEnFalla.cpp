// Loaded before the program (LD_PRELOAD) to stand for disks that fail in
// the ways a save must survive, chosen by a word in the file's path (its
// folder's name, for the nameless copies the program writes):
//   "-eio"        syncing the file fails with EIO, as a failing disk does;
//   "-edquot"     closing it fails with EDQUOT, as an NFS quota does;
//   "sin-tmpfile" the folder has no nameless temporary files (O_TMPFILE),
//                 as FUSE and older file systems;
//   "-parada"     writing to it never returns, as on a hung mount.
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// Without printf, which a sanitizer's interceptors would enter from inside
// the calls this library stands in for.
std::string rutaDe(int descriptor) {
    std::string enlace = "/proc/self/fd/" + std::to_string(descriptor);
    char ruta[PATH_MAX];
    const ssize_t n = ::readlink(enlace.c_str(), ruta, sizeof ruta);
    return n > 0 ? std::string(ruta, static_cast<std::size_t>(n)) : std::string();
}

bool tiene(int descriptor, const char* palabra) {
    return rutaDe(descriptor).find(palabra) != std::string::npos;
}

template <typename F> F siguiente(const char* nombre) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nombre));
}

} // namespace

extern "C" {

int fdatasync(int descriptor) {
    if (tiene(descriptor, "-eio")) {
        errno = EIO;
        return -1;
    }
    return siguiente<int (*)(int)>("fdatasync")(descriptor);
}

int fsync(int descriptor) {
    if (tiene(descriptor, "-eio")) {
        errno = EIO;
        return -1;
    }
    return siguiente<int (*)(int)>("fsync")(descriptor);
}

int close(int descriptor) {
    const bool cuota = tiene(descriptor, "-edquot");
    const int r = siguiente<int (*)(int)>("close")(descriptor);
    if (cuota && r == 0) {
        errno = EDQUOT;
        return -1;
    }
    return r;
}

ssize_t write(int descriptor, const void* origen, size_t cuanto) {
    if (tiene(descriptor, "-parada")) {
        for (;;) {
            ::pause();
        }
    }
    return siguiente<ssize_t (*)(int, const void*, size_t)>("write")(descriptor, origen, cuanto);
}

// The open calls, with a folder's path for O_TMPFILE.
#define TARVEX_ABRIR(nombre, ANTES, PASAR)                                                         \
    int nombre(ANTES, int flags, ...) {                                                            \
        va_list resto;                                                                             \
        va_start(resto, flags);                                                                    \
        const bool tmpfile = (flags & O_TMPFILE) == O_TMPFILE;                                     \
        const mode_t modo =                                                                        \
            (flags & O_CREAT) != 0 || tmpfile ? static_cast<mode_t>(va_arg(resto, int)) : 0;       \
        va_end(resto);                                                                             \
        if (tmpfile && std::string(ruta).find("sin-tmpfile") != std::string::npos) {               \
            errno = EOPNOTSUPP;                                                                    \
            return -1;                                                                             \
        }                                                                                          \
        return siguiente<int (*)(ANTES, int, ...)>(#nombre)(PASAR, flags, modo);                   \
    }

#define TARVEX_COMA ,
TARVEX_ABRIR(open, const char* ruta, ruta)
TARVEX_ABRIR(open64, const char* ruta, ruta)
TARVEX_ABRIR(openat, int carpeta TARVEX_COMA const char* ruta, carpeta TARVEX_COMA ruta)
TARVEX_ABRIR(openat64, int carpeta TARVEX_COMA const char* ruta, carpeta TARVEX_COMA ruta)
}
