#include "rtl/Muestra.h"

#include "core/Utf8.h"
#include "rtl/Ansi.h"

#include <cstring>

namespace tarvex::rtl {
namespace {

// A control code shows as its symbol, so that no byte is hidden.
char16_t visible(char16_t u) noexcept {
    return u < 0x20 && u != u'\t' ? static_cast<char16_t>(0x2400 + u) : u;
}

} // namespace

QString nombreDe(TCodificacion codigo) {
    return codigo == TCodificacion::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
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
        const char32_t punto = core::caracterUtf8(bytes.substr(i), largo);
        if (punto >= 0x10000) {
            muestra.texto += QChar(QChar::highSurrogate(punto));
            muestra.texto += QChar(QChar::lowSurrogate(punto));
            muestra.desde.push_back(aqui);
        } else {
            muestra.texto += QChar(visible(static_cast<char16_t>(punto)));
        }
        muestra.desde.push_back(aqui);
        i += largo;
    }
    muestra.desde.push_back(static_cast<std::uint32_t>(bytes.size()));
}

QString paraElPortapapeles(std::string_view bytes, TCodificacion codigo) {
    return codigo == TCodificacion::Utf8
               ? QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))
               : ansiAQString(bytes);
}

QString comoTexto(std::string_view bytes, TCodificacion codigo) {
    QString texto = paraElPortapapeles(bytes, codigo);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return texto;
}

} // namespace tarvex::rtl
