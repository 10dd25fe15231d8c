// Loaded before the program (LD_PRELOAD) to stand for a file system without
// unnamed temporary files: every open with O_TMPFILE fails as it fails there,
// so the program's atomic writes fall back to a named temporary file.
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>

namespace {

bool pideTmpfile(int flags) {
    return (flags & O_TMPFILE) == O_TMPFILE;
}

mode_t modoDe(int flags, va_list& resto) {
    return (flags & O_CREAT) != 0 || pideTmpfile(flags) ? static_cast<mode_t>(va_arg(resto, int))
                                                        : 0;
}

template <typename F> F siguiente(const char* nombre) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nombre));
}

} // namespace

extern "C" {

// One interposed call: `ANTES` are the parameters before the path's flags
// (the folder for the *at forms), `PASAR` the same names to pass on.
#define TARVEX_SIN_TMPFILE(nombre, ANTES, PASAR)                                                   \
    int nombre(ANTES, int flags, ...) {                                                            \
        va_list resto;                                                                             \
        va_start(resto, flags);                                                                    \
        const mode_t modo = modoDe(flags, resto);                                                  \
        va_end(resto);                                                                             \
        if (pideTmpfile(flags)) {                                                                  \
            errno = EOPNOTSUPP;                                                                    \
            return -1;                                                                             \
        }                                                                                          \
        return siguiente<int (*)(ANTES, int, ...)>(#nombre)(PASAR, flags, modo);                   \
    }

#define TARVEX_COMA ,
TARVEX_SIN_TMPFILE(open, const char* ruta, ruta)
TARVEX_SIN_TMPFILE(open64, const char* ruta, ruta)
TARVEX_SIN_TMPFILE(openat, int carpeta TARVEX_COMA const char* ruta, carpeta TARVEX_COMA ruta)
TARVEX_SIN_TMPFILE(openat64, int carpeta TARVEX_COMA const char* ruta, carpeta TARVEX_COMA ruta)
}
