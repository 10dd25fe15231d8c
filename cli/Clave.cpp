/*
 * Takes the key from a descriptor, a text file or an environment variable and returns it in a
 * TClave, which wipes its bytes when destroyed. Descriptors and files only supply a reading
 * function; primeraLinea finds the line's end, applies the limit and wipes each chunk. The
 * environment's value is taken whole, without going through primeraLinea.
 */
#include "cli/Clave.h"

#include "cipher/Secreto.h"
#include "cli/PrimeraLinea.h"
#include "core/EntradaSalida.h"
#include "core/Sistema.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace tarvex::cli {

TClave::~TClave() {
    cipher::borrarMemoria(texto_);
}

// Moving a short string copies its characters, so the source may still hold the key and is wiped
// too.
TClave::TClave(TClave&& otra) noexcept : texto_(std::move(otra.texto_)) {
    cipher::borrarMemoria(otra.texto_);
}

namespace {

// Wipes a string that may hold part of a key when it goes, however that is.
struct TBorrarAlSalir {
    std::string& texto;
    ~TBorrarAlSalir() { cipher::borrarMemoria(texto); }
};

} // namespace

TClave primeraLinea(const std::function<std::size_t(char*, std::size_t)>& leer) {
    std::array<char, 4096> trozo{};
    std::string linea;
    // Declared after linea, so it is destroyed first and wipes a string that still exists, also
    // when leer or the limit throws.
    TBorrarAlSalir borrarLinea{linea};
    // The limit is checked after each append, so the line can reach 1048576 + 4096 bytes before it
    // is refused.
    linea.reserve(kLargoMaximoDeClave + trozo.size());
    for (;;) {
        const std::size_t n = leer(trozo.data(), trozo.size());
        const char* fin = static_cast<const char*>(std::memchr(trozo.data(), '\n', n));
        linea.append(trozo.data(),
                     fin != nullptr ? static_cast<std::size_t>(fin - trozo.data()) : n);
        cipher::borrarMemoria(trozo.data(), n);
        if (linea.size() > kLargoMaximoDeClave) {
            throw ESinClave("la clave pasa de 1 MiB, el largo máximo");
        }
        // An input that ends without LF still gives its last line, and an empty one gives an empty
        // key.
        if (fin != nullptr || n == 0) {
            break;
        }
    }
    if (!linea.empty() && linea.back() == '\r') {
        linea.pop_back();
    }
    return TClave(std::move(linea));
}

TClave primeraLineaDe(int descriptor) {
    return primeraLinea([descriptor](char* destino, std::size_t cuanto) {
        return core::leerDe(descriptor, destino, cuanto);
    });
}

TClave claveDeArchivo(const std::string& archivo) {
    if (archivo == "-") {
        return primeraLineaDe(core::sistema::kEntradaEstandar);
    }
    core::TArchivoDeTexto abierto(archivo);
    return primeraLinea(
        [&abierto](char* destino, std::size_t cuanto) { return abierto.leer(destino, cuanto); });
}

TClave claveDeEntorno(const std::string& variable) {
    char* valor = std::getenv(variable.c_str());
    if (valor == nullptr) {
        throw ESinClave("la variable de entorno " + variable + " no existe");
    }
    // The copy must come first: the wipe below overwrites the very bytes valor points to, and
    // removing the variable may leave valor dangling.
    TClave clave{std::string(valor)};
    // getenv points into the block the program was started with as long as
    // nothing has set the variable since, and that block is what other
    // processes read.
    cipher::borrarMemoria(valor, std::strlen(valor));
    core::sistema::quitarDelEntorno(variable);
    return clave;
}

std::string mensajeDeClaveNoNumerica(std::size_t posicion) {
    // The literal is split because the c after \xE1 is a hex digit and would be read as part of
    // the escape.
    return "la clave tiene un car\xE1"
           "cter que no es una cifra en la posici\xF3n " +
           std::to_string(posicion);
}

} // namespace tarvex::cli
