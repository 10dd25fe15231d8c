/*
 * Converts between a memo's bytes and Qt text, in UTF-8 or Windows-1252. largoUtf8 holds the one
 * rule of what is well formed: esUtf8 walks a whole text with it, and caracterUtf8 decodes one
 * character by passing its length on to puntoUtf8. mostrar builds on that to show a line and to
 * lead from each unit back to its byte, while comoTexto and comoBytes carry text out to the user
 * and in again. No state is kept between calls.
 */
#include "Codificacion.h"

#include "Ansi.h"

#include <cstring>

namespace tarvex::plataforma {
namespace {

// The top bit of each of eight bytes: ANDed with eight bytes at once, it gives zero exactly when
// all are below 0x80, in either byte order.
constexpr std::uint64_t kAltos = 0x8080808080808080ULL;

// The length of the well-formed UTF-8 character at `p`, or 0.
std::size_t largoUtf8(const unsigned char* p, const unsigned char* fin) noexcept {
    // Read without a bounds check, so `p` must lie before `fin`; both callers make sure of it.
    const unsigned char b = p[0];
    if (b < 0x80) {
        return 1;
    }
    const auto cola = [&](std::size_t i, unsigned char menor, unsigned char mayor) {
        return p + i < fin && p[i] >= menor && p[i] <= mayor;
    };
    // C0 and C1 are left out, since they could only begin overlong forms of characters below 0x80.
    if (b >= 0xC2 && b <= 0xDF) {
        return cola(1, 0x80, 0xBF) ? 2 : 0;
    }
    if (b >= 0xE0 && b <= 0xEF) {
        // No overlong forms and no surrogates.
        const unsigned char menor = b == 0xE0 ? 0xA0 : 0x80;
        const unsigned char mayor = b == 0xED ? 0x9F : 0xBF;
        return cola(1, menor, mayor) && cola(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        const unsigned char menor = b == 0xF0 ? 0x90 : 0x80;
        // F4 8F BF BF is U+10FFFF, the last code point, so F4 takes no higher second byte.
        const unsigned char mayor = b == 0xF4 ? 0x8F : 0xBF;
        return cola(1, menor, mayor) && cola(2, 0x80, 0xBF) && cola(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

// Checks nothing itself: `largo` must come from largoUtf8. E2 82 AC gives 0x2000 | 0x80 | 0x2C,
// which is U+20AC.
char32_t puntoUtf8(const unsigned char* p, std::size_t largo) noexcept {
    switch (largo) {
    case 1:
        return p[0];
    case 2:
        return (char32_t{p[0] & 0x1Fu} << 6) | (p[1] & 0x3Fu);
    case 3:
        return (char32_t{p[0] & 0x0Fu} << 12) | (char32_t{p[1] & 0x3Fu} << 6) | (p[2] & 0x3Fu);
    default:
        return (char32_t{p[0] & 0x07u} << 18) | (char32_t{p[1] & 0x3Fu} << 12) |
               (char32_t{p[2] & 0x3Fu} << 6) | (p[3] & 0x3Fu);
    }
}

// A control code shows as its symbol, so that no byte is hidden.
char16_t visible(char16_t u) noexcept {
    return u < 0x20 && u != u'\t' ? static_cast<char16_t>(0x2400 + u) : u;
}

// Every break form as the one CR LF of a memo: CR LF, a lone CR or LF, and
// Unicode's line and paragraph separators.
template <typename Poner> void cadaTrozo(QStringView texto, Poner&& poner) {
    qsizetype desde = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto[i].unicode();
        if (u == u'\r' || u == u'\n' || u == 0x2028 || u == 0x2029) {
            poner(texto.mid(desde, i - desde), true);
            // The LF of a pair is skipped here, or it would count as a second, empty line.
            if (u == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n') {
                ++i;
            }
            desde = i + 1;
        }
    }
    // The rest goes out even when empty, so "a\r\n" yields "a" with a break and then "" without
    // one.
    poner(texto.mid(desde), false);
}

} // namespace

QString nombreDe(TCodificacion codigo) {
    return codigo == TCodificacion::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
}

bool esAscii(std::string_view bytes) noexcept {
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t ocho;
        std::memcpy(&ocho, bytes.data() + i, 8);
        if ((ocho & kAltos) != 0) {
            return false;
        }
    }
    for (; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

bool esUtf8(std::string_view bytes) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const fin = p + bytes.size();
    while (p != fin) {
        std::uint64_t ocho;
        // Tried again after every character, so a stretch of ASCII is crossed eight bytes at a
        // time; memcpy keeps the read valid at any alignment.
        if (fin - p >= 8 && (std::memcpy(&ocho, p, 8), (ocho & kAltos) == 0)) {
            p += 8;
            continue;
        }
        const std::size_t largo = largoUtf8(p, fin);
        if (largo == 0) {
            return false;
        }
        p += largo;
    }
    return true;
}

std::size_t inicioDeCaracterUtf8(std::string_view bytes, std::size_t posicion) noexcept {
    const auto seguida = [&](std::size_t i) { return i < bytes.size() && esSeguida(bytes[i]); };
    std::size_t i = posicion;
    // Three steps back are enough for the longest character. In 61 E2 82 AC, position 3 goes back
    // to 1; in a longer run of such bytes no start is found and the position is returned
    // unchanged.
    while (i > 0 && posicion - i < 3 && seguida(i)) {
        --i;
    }
    return seguida(i) ? posicion : i;
}

char32_t caracterUtf8(std::string_view bytes, std::size_t& largo) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    largo = bytes.empty() ? 0 : largoUtf8(p, p + bytes.size());
    if (largo == 0) {
        // One byte rather than none, so that a loop stepping by `largo` gets past a bad byte.
        largo = 1;
        return 0xFFFD;
    }
    return puntoUtf8(p, largo);
}

void mostrar(std::string_view bytes, TCodificacion codigo, TMuestra& muestra) {
    muestra.desde.clear();
    if (codigo == TCodificacion::Ansi) {
        muestra.texto = ansiAQString(bytes);
        for (QChar& c : muestra.texto) {
            c = QChar(visible(c.unicode()));
        }
        return;
    }
    muestra.texto.clear();
    muestra.texto.reserve(static_cast<qsizetype>(bytes.size()));
    muestra.desde.reserve(bytes.size() + 1);
    for (std::size_t i = 0; i < bytes.size();) {
        const auto aqui = static_cast<std::uint32_t>(i);
        // A memo shown as UTF-8 holds only UTF-8; should a stray byte be
        // there all the same, it shows as the replacement character.
        std::size_t largo = 0;
        const char32_t punto = caracterUtf8(bytes.substr(i), largo);
        if (punto >= 0x10000) {
            muestra.texto += QChar(QChar::highSurrogate(punto));
            muestra.texto += QChar(QChar::lowSurrogate(punto));
            // Both surrogates need an entry, and both point to the first byte of the four.
            muestra.desde.push_back(aqui);
        } else {
            muestra.texto += QChar(visible(static_cast<char16_t>(punto)));
        }
        muestra.desde.push_back(aqui);
        i += largo;
    }
    // One entry past the last unit marks the end: 61 E2 82 AC 62 gives 0, 1, 4, 5.
    muestra.desde.push_back(static_cast<std::uint32_t>(bytes.size()));
}

QString comoTexto(std::string_view bytes, TCodificacion codigo) {
    QString texto = codigo == TCodificacion::Utf8
                        ? QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))
                        : ansiAQString(bytes);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return texto;
}

std::string comoBytes(QStringView texto, TCodificacion codigo, int& cambiados) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(texto.size()));
    cadaTrozo(texto, [&](QStringView trozo, bool salto) {
        // A character 0 would end the memo's text there: it is one the
        // memo cannot hold.
        QString limpio = trozo.toString();
        // Adds to the caller's count and never resets it.
        cambiados += static_cast<int>(limpio.count(QChar(0)));
        limpio.replace(QChar(0), QChar(u'?'));
        bytes +=
            codigo == TCodificacion::Utf8 ? limpio.toStdString() : qstringAAnsi(limpio, &cambiados);
        if (salto) {
            bytes += "\r\n";
        }
    });
    return bytes;
}

} // namespace tarvex::plataforma
