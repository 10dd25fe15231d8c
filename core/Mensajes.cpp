/*
 * Builds the Spanish sentences that report a run, from its counts and positions, with accented
 * letters written as single-byte escapes. `informeDeVuelta` chooses among three texts: everything
 * comes back, only single characters are lost, or the text is cut where a character gave 0, with
 * any other losses added after that.
 */
#include "core/Mensajes.h"

namespace tarvex::core {
namespace {

std::string lugar(cipher::TPosicion p) {
    return "la l\xED"
           "nea " +
           std::to_string(p.linea) + ", columna " + std::to_string(p.columna);
}

// "N caracteres no volverán; el primero está en ...".
std::string perdidosSolos(std::size_t perdidos, cipher::TPosicion primero) {
    // The literals are split after the escape because a hex escape takes every hex digit that
    // follows, and would swallow the "c" of "cter".
    const std::string cuantos = perdidos == 1
                                    ? std::string("1 car\xE1"
                                                  "cter no volver\xE1")
                                    : std::to_string(perdidos) + " caracteres no volver\xE1n";
    return cuantos + " al traducir de vuelta; el primero est\xE1 en " + lugar(primero) + ".";
}

} // namespace

std::string conPunto(std::string mensaje) {
    // Compared as unsigned, since an accented letter such as \xF3 (243) would be negative in a
    // signed char and get no period.
    if (!mensaje.empty() && static_cast<unsigned char>(mensaje.back()) > '.') {
        mensaje += '.';
    }
    return mensaje;
}

std::string informeDeVuelta(const cipher::TInforme& informe) {
    if (informe.vuelve()) {
        return "La traducci\xF3n se puede deshacer: con la misma clave y el otro modo vuelve el "
               "texto tal cual.";
    }
    if (!informe.quitado) {
        return "Atenci\xF3n: " + perdidosSolos(informe.perdidos, informe.primerPerdido) +
               (informe.perdidos == 1 ? " Queda" : " Cada uno queda") +
               " por debajo de 33 y solo se pierde ese car\xE1"
               "cter.";
    }
    std::string texto = "Atenci\xF3n: el texto no volver\xE1 entero al traducir de vuelta. En " +
                        lugar(informe.quitado) +
                        " un car\xE1"
                        "cter da 0 y se quita: nada de lo que le sigue vuelve.";
    if (informe.perdidos != 0) {
        texto += " Antes, " + perdidosSolos(informe.perdidos, informe.primerPerdido);
    }
    return texto;
}

std::string avisoDeCorte(cipher::TPosicion corte) {
    return "El texto termina en " + lugar(corte) +
           ", donde hay un byte 0: el resto del archivo queda fuera.";
}

} // namespace tarvex::core
