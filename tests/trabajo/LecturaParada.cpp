// Loaded before the program (LD_PRELOAD) to stand for a file system that
// stops answering: once a file whose name ends in "-parada.txt" has given
// its first bytes, the next read of it never returns, as the read of a
// hung network or FUSE mount does. One whose name ends in "-lenta.txt" is
// a slow mount instead: its next read waits until a file of the same name
// with ".sigue" added exists, as long as that takes.
#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

std::string rutaDe(int descriptor) {
    char enlace[64];
    std::snprintf(enlace, sizeof enlace, "/proc/self/fd/%d", descriptor);
    char ruta[PATH_MAX];
    const ssize_t n = ::readlink(enlace, ruta, sizeof ruta);
    return n > 0 ? std::string(ruta, static_cast<std::size_t>(n)) : std::string();
}

} // namespace

extern "C" ssize_t read(int descriptor, void* destino, size_t cuanto) {
    static const auto siguiente =
        reinterpret_cast<ssize_t (*)(int, void*, size_t)>(dlsym(RTLD_NEXT, "read"));
    if (::lseek(descriptor, 0, SEEK_CUR) > 0) {
        const std::string ruta = rutaDe(descriptor);
        if (std::string_view(ruta).ends_with("-parada.txt")) {
            for (;;) {
                ::pause();
            }
        }
        if (std::string_view(ruta).ends_with("-lenta.txt")) {
            const std::string sigue = ruta + ".sigue";
            while (::access(sigue.c_str(), F_OK) != 0) {
                ::usleep(1000);
            }
        }
    }
    return siguiente(descriptor, destino, cuanto);
}
