/*
 * Puts each failure on one line of standard error. Messages pass through local() when they are in
 * the code page, and names through mostrable() so that they can't upset the line.
 */
#include "cli/Avisos.h"

#include "rtl/Ansi.h"
#include "rtl/Rutas.h"

#include <QString>

#include <cstdio>

namespace tarvex::cli {

std::string nombreDeEntrada(const std::string& nombre) {
    return nombre == "-" ? "standard input" : nombre;
}

std::string mostrable(const std::string& nombre) {
    QString legible = rtl::rutaLegible(rtl::rutaDeQt(nombre));
    bool raro = legible.isEmpty();
    for (QChar& c : legible) {
        // U+FFFD is what undecodable bytes turn into. A line feed between a and b comes out as
        // 'a?b', quotes included.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::ReplacementCharacter) {
            c = QChar(u'?');
            raro = true;
        }
    }
    const std::string texto = rtl::textoParaConsola(legible);
    return raro ? "'" + texto + "'" : texto;
}

std::string local(const std::string& mensaje) {
    return rtl::textoParaConsola(rtl::ansiAQString(mensaje));
}

void decir(const std::string& mensaje) {
    std::fprintf(stderr, "tarvex-cli: %s\n", local(mensaje).c_str());
}

// The temporary strings live until fprintf returns, so their pointers hold.
void decirSobre(const std::string& nombre, const std::string& mensaje, bool enPaginaDeCodigos) {
    std::fprintf(stderr, "tarvex-cli: %s: %s\n", mostrable(nombre).c_str(),
                 enPaginaDeCodigos ? local(mensaje).c_str() : mensaje.c_str());
}

} // namespace tarvex::cli
