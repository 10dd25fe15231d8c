#include "Sistema.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvex::core::sistema {

std::vector<std::string> argumentos(int argc, char** argv) {
    return {argv, argv + argc};
}

void prepararConsola() {}

int abrir(const std::string& ruta, bool escribir, bool esperar) {
    const int banderas = (escribir ? O_WRONLY : O_RDONLY) | O_CLOEXEC | O_NOCTTY;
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

void quitarDelEntorno(const std::string& variable) {
    ::unsetenv(variable.c_str());
}

} // namespace tarvex::core::sistema
