/*
 * Wraps the POSIX calls with little added, leaving `errno` as they set it. Reads and writes are
 * not retried, so a short count or an EINTR is for the caller to handle.
 */
#include "core/Sistema.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvex::core::sistema {

std::vector<std::string> argumentos(int argc, char** argv) {
    return {argv, argv + argc};
}

// Nothing to set up: POSIX has no text mode, and SIGINT ends a program by default.
void prepararConsola() {}

int abrir(const std::string& ruta, bool escribir, bool esperar) {
    const int banderas = (escribir ? O_WRONLY : O_RDONLY) | O_CLOEXEC | O_NOCTTY;
    // With O_NONBLOCK a FIFO opens for reading at once, but for writing it fails with ENXIO while
    // no one reads it.
    const int descriptor = ::open(ruta.c_str(), banderas | (esperar ? 0 : O_NONBLOCK));
    if (descriptor >= 0 && !esperar) {
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    }
    return descriptor;
}

int cerrar(int descriptor) {
    return ::close(descriptor);
}

long long leer(int descriptor, char* destino, std::size_t cuanto) {
    return ::read(descriptor, destino, cuanto);
}

long long escribir(int descriptor, const char* origen, std::size_t cuanto) {
    return ::write(descriptor, origen, cuanto);
}

TClaseDeArchivo clase(int descriptor, std::size_t* tamano) {
    struct stat datos {};
    // On failure `*tamano` keeps the value it had.
    if (::fstat(descriptor, &datos) != 0) {
        return TClaseDeArchivo::Desconocida;
    }
    if (tamano != nullptr) {
        *tamano = S_ISREG(datos.st_mode) && datos.st_size > 0
                      ? static_cast<std::size_t>(datos.st_size)
                      : 0;
    }
    return S_ISREG(datos.st_mode)   ? TClaseDeArchivo::Normal
           : S_ISDIR(datos.st_mode) ? TClaseDeArchivo::Carpeta
                                    : TClaseDeArchivo::Otro;
}

// Linux takes the hint for whole large pages inside the range (where its
// transparent huge pages are on request, as Debian sets them); other
// systems have no such request.
void pedirPaginasGrandes(void* memoria, std::size_t largo) noexcept {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kPagina = std::uintptr_t{2} << 20;
    // The start is rounded up and the end down to 2 MiB: 6 MiB from address 3 MiB give the range
    // from 4 to 8 MiB. A short buffer may leave the end at or below the start, and the check keeps
    // that difference from wrapping around.
    const auto inicio = (reinterpret_cast<std::uintptr_t>(memoria) + kPagina - 1) & ~(kPagina - 1);
    const auto fin = (reinterpret_cast<std::uintptr_t>(memoria) + largo) & ~(kPagina - 1);
    if (fin > inicio) {
        ::madvise(reinterpret_cast<void*>(inicio), fin - inicio, MADV_HUGEPAGE);
    }
#else
    (void)memoria;
    (void)largo;
#endif
}

void quitarDelEntorno(const std::string& variable) {
    ::unsetenv(variable.c_str());
}

} // namespace tarvex::core::sistema
