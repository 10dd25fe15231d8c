// Loaded before the program (LD_PRELOAD) to stand for a file system that
// stops answering: once a file whose name ends in "-parada.txt" has given
// its first bytes, the next read of it never returns, as the read of a
// hung network or FUSE mount does.
#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <string_view>
#include <unistd.h>

namespace {

bool esParada(int descriptor) {
    char enlace[64];
    std::snprintf(enlace, sizeof enlace, "/proc/self/fd/%d", descriptor);
    char ruta[PATH_MAX];
    const ssize_t n = ::readlink(enlace, ruta, sizeof ruta);
    return n > 0 && std::string_view(ruta, static_cast<std::size_t>(n)).ends_with("-parada.txt");
}

} // namespace

extern "C" ssize_t read(int descriptor, void* destino, size_t cuanto) {
    static const auto siguiente =
        reinterpret_cast<ssize_t (*)(int, void*, size_t)>(dlsym(RTLD_NEXT, "read"));
    if (esParada(descriptor) && ::lseek(descriptor, 0, SEEK_CUR) > 0) {
        for (;;) {
            ::pause();
        }
    }
    return siguiente(descriptor, destino, cuanto);
}
