/*
 * Builds Windows-1252 message text: one function finishes a sentence, the other picks a singular,
 * plural or nothing-lost report.
 */
#include "Mensajes.h"

namespace tarvex::plataforma {

std::string conPunto(std::string mensaje) {
    // Compared unsigned, or a final accented letter such as 0xF3 (243) could turn negative, fall
    // below "." (46) and get no period.
    if (!mensaje.empty() && static_cast<unsigned char>(mensaje.back()) > '.') {
        mensaje += '.';
    }
    return mensaje;
}

std::string informeDeVuelta(std::size_t perdidos, std::size_t linea, std::size_t columna) {
    if (perdidos == 0) {
        return "La traducci\xF3n se puede deshacer: con la misma clave y el otro modo vuelve el "
               "texto tal cual.";
    }
    // The literal is split because "c" is a hex digit and would be read into the escape.
    const std::string cuantos = perdidos == 1
                                    ? std::string("1 car\xE1"
                                                  "cter no volver\xE1")
                                    : std::to_string(perdidos) + " caracteres no volver\xE1n";
    return "Atenci\xF3n: " + cuantos + " al traducir de vuelta; el primero est\xE1 en la l\xED" +
           "nea " + std::to_string(linea) + ", columna " + std::to_string(columna) + ".";
}

} // namespace tarvex::plataforma
