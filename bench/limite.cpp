// The least an open can do, to measure the window's open against: read a
// file into one buffer (in large pages where the system gives them, as the
// window's open asks) and count its line feeds, nothing else.
//   tarvex-limite FILE
#include "core/Sistema.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvex-limite FILE\n");
        return 2;
    }
    const int descriptor = ::open(argv[1], O_RDONLY);
    struct stat datos {};
    if (descriptor < 0 || ::fstat(descriptor, &datos) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    const auto total = static_cast<std::size_t>(datos.st_size);
    const std::unique_ptr<char[]> bytes(new char[total + 1]);
    tarvex::core::sistema::pedirPaginasGrandes(bytes.get(), total + 1);
    std::size_t leidos = 0;
    while (leidos < total) {
        const ssize_t n = ::read(descriptor, bytes.get() + leidos, total - leidos);
        if (n <= 0) {
            break;
        }
        leidos += static_cast<std::size_t>(n);
    }
    std::size_t saltos = 0;
    for (const char* p = bytes.get();
         const void* lf = std::memchr(p, '\n', bytes.get() + leidos - p);) {
        ++saltos;
        p = static_cast<const char*>(lf) + 1;
    }
    std::printf("%zu\n", saltos);
    ::close(descriptor);
    return 0;
}
