// A document's characters and words, in the memo's encoding: where the
// caret steps, which run a double click takes, and the character index a
// screen reader counts in.
#include "core/Documento.h"

#include "core/CodigoAnsi.h"
#include "core/Utf8.h"

#include <utf8proc.h>

namespace tarvex::core {
namespace {

// These travel as int because the header declares claseDe without this enum, which stays private
// to this file.
enum class TClase { Blanco, Palabra, Signo };

// Letters, digits and other numbers of every script count, told by Unicode category; the
// underscore joins them in the default case, so "dato_1" is one word.
bool esLetraODigito(char32_t punto) {
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(punto))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
        return true;
    default:
        return punto == U'_';
    }
}

} // namespace

// A position past the end is clamped to the text's size. Between a CR and its LF it steps back to
// the CR: in "a\r\nb", 2 gives 1.
std::size_t TDocumento::inicioDeCaracter(std::size_t posicion) const {
    posicion = std::min(posicion, size());
    if (posicion > 0 && posicion < size() && texto_[posicion] == '\n' &&
        texto_[posicion - 1] == '\r') {
        --posicion;
    }
    if (codigo_ == TCodificacion::Utf8) {
        posicion =
            inicioDeCaracterUtf8([this](std::size_t i) { return texto_[i]; }, size(), posicion);
    }
    return posicion;
}

// Expects `p` on a character's start. In UTF-8 it takes one byte and then every continuation byte,
// so from 0 the two bytes of "é" give 2; the bound on `total` ends the walk in a sequence cut
// short by the text's end.
std::size_t TDocumento::caracterSiguiente(std::size_t p) const {
    const std::size_t total = size();
    if (p >= total) {
        return total;
    }
    if (texto_[p] == '\r' && p + 1 < total && texto_[p + 1] == '\n') {
        return p + 2;
    }
    ++p;
    if (codigo_ == TCodificacion::Utf8) {
        while (p < total && esSeguida(texto_[p])) {
            ++p;
        }
    }
    return p;
}

std::size_t TDocumento::caracterAnterior(std::size_t p) const {
    if (p == 0) {
        return 0;
    }
    if (p >= 2 && texto_[p - 1] == '\n' && texto_[p - 2] == '\r') {
        return p - 2;
    }
    return inicioDeCaracter(p - 1);
}

// Needs `p` below size() and on a character's start. Only space and tab are blanks; a CR or LF
// would come out as a sign, so the callers stop at breaks before they ask.
int TDocumento::claseDe(std::size_t p) const {
    const char b = texto_[p];
    if (b == ' ' || b == '\t') {
        return static_cast<int>(TClase::Blanco);
    }
    char32_t punto = tablaAnsi()[static_cast<unsigned char>(b)];
    // ASCII bytes mean the same in both encodings, so only higher ones are decoded, from at most
    // four bytes, the longest UTF-8 character.
    if (codigo_ == TCodificacion::Utf8 && static_cast<unsigned char>(b) >= 0x80) {
        std::size_t largo = 0;
        punto = caracterUtf8(extraer(p, std::min(size(), p + 4)), largo);
    }
    return static_cast<int>(esLetraODigito(punto) ? TClase::Palabra : TClase::Signo);
}

// Ctrl+Right: past the rest of this word or run of signs and the blanks
// after it; from a line's end, to the start of the next.
std::size_t TDocumento::palabraSiguiente(std::size_t p) const {
    const std::size_t total = size();
    if (p >= total || texto_[p] == '\r') {
        return caracterSiguiente(p);
    }
    const int blanco = static_cast<int>(TClase::Blanco);
    const int clase = claseDe(p);
    // In "uno, dos", 0 gives 3 (no blank follows the word), and 3 gives 5, past the comma and its
    // space. Starting on a blank, this loop takes the whole run and the next finds nothing.
    while (p < total && texto_[p] != '\r' && claseDe(p) == clase) {
        p = caracterSiguiente(p);
    }
    while (p < total && texto_[p] != '\r' && claseDe(p) == blanco) {
        p = caracterSiguiente(p);
    }
    return p;
}

// Ctrl+Left: back over blanks, then to the start of the word before.
std::size_t TDocumento::palabraAnterior(std::size_t p) const {
    // At a line's start the step is over the break alone, to the end of the line before.
    if (p == 0 || texto_[p - 1] == '\n') {
        return caracterAnterior(p);
    }
    const int blanco = static_cast<int>(TClase::Blanco);
    while (p > 0 && texto_[p - 1] != '\n' && claseDe(caracterAnterior(p)) == blanco) {
        p = caracterAnterior(p);
    }
    // Blanks that open a line end the move there: in "  uno", 2 gives 0. This also keeps the class
    // below from being asked where no character lies before `p` on its line.
    if (p == 0 || texto_[p - 1] == '\n') {
        return p;
    }
    const int clase = claseDe(caracterAnterior(p));
    while (p > 0 && texto_[p - 1] != '\n' && claseDe(caracterAnterior(p)) == clase) {
        p = caracterAnterior(p);
    }
    return p;
}

std::pair<std::size_t, std::size_t> TDocumento::palabraEn(std::size_t p) const {
    const std::size_t total = size();
    // On a break or at the text's end there is no run, so the range is empty.
    if (p >= total || texto_[p] == '\r') {
        return {p, p};
    }
    const int clase = claseDe(p);
    std::size_t inicio = p;
    while (inicio > 0 && texto_[inicio - 1] != '\n' && claseDe(caracterAnterior(inicio)) == clase) {
        inicio = caracterAnterior(inicio);
    }
    std::size_t fin = p;
    while (fin < total && texto_[fin] != '\r' && claseDe(fin) == clase) {
        fin = caracterSiguiente(fin);
    }
    return {inicio, fin};
}

std::size_t TDocumento::unidadesHasta(std::size_t posicion) const {
    // The index is built at the first question, which a const method may do because `indice_` is
    // mutable.
    if (!indice_.construido()) {
        indice_.construir(texto_, codigo_);
    }
    return indice_.unidadesHasta(texto_, posicion);
}

std::size_t TDocumento::byteDeUnidad(std::size_t unidad) const {
    // Either conversion may be asked first, so this one builds the index too.
    if (!indice_.construido()) {
        indice_.construir(texto_, codigo_);
    }
    return indice_.byteDe(texto_, unidad);
}

} // namespace tarvex::core
