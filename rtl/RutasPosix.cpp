#include "rtl/Rutas.h"

#include "core/Utf8.h"

#include <QDir>

#include <sys/stat.h>

namespace tarvex::rtl {

// A name's bytes are its identity on POSIX, in whatever encoding it was
// made: those that are not UTF-8 ride in the QString as the lone surrogates
// U+DC80 to U+DCFF, one per byte, as Python's "surrogateescape" does, and
// come back as the same bytes.
namespace {
constexpr char16_t kEscape = 0xDC00;
}

std::string rutaDelSistema(const QString& ruta) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(ruta.size()));
    for (qsizetype i = 0; i < ruta.size(); ++i) {
        const char16_t u = ruta[i].unicode();
        if (u >= kEscape + 0x80 && u <= kEscape + 0xFF) {
            bytes.push_back(static_cast<char>(u - kEscape));
            continue;
        }
        char32_t punto = u;
        if (QChar::isHighSurrogate(u) && i + 1 < ruta.size() && ruta[i + 1].isLowSurrogate()) {
            punto = QChar::surrogateToUcs4(u, ruta[++i].unicode());
        } else if (QChar::isSurrogate(u)) {
            punto = 0xFFFD;
        }
        core::ponerUtf8(bytes, punto);
    }
    return bytes;
}

QString rutaDeQt(const std::string& ruta) {
    QString nombre;
    nombre.reserve(static_cast<qsizetype>(ruta.size()));
    for (std::size_t i = 0; i < ruta.size();) {
        std::size_t largo = 0;
        const char32_t punto = core::caracterUtf8(std::string_view(ruta).substr(i), largo);
        // U+FFFD in one byte is a byte that begins no character.
        if (punto == 0xFFFD && largo == 1) {
            nombre.append(
                QChar(static_cast<char16_t>(kEscape + static_cast<unsigned char>(ruta[i]))));
        } else {
            nombre.append(QString::fromUcs4(&punto, 1));
        }
        i += largo;
    }
    return nombre;
}

QString rutaLegible(const QString& ruta) {
    QString legible = ruta;
    for (QChar& c : legible) {
        if (c.unicode() >= kEscape + 0x80 && c.unicode() <= kEscape + 0xFF) {
            c = QChar(QChar::ReplacementCharacter);
        }
    }
    return legible;
}

QString rutaDeUrl(const QUrl& url) {
    return rutaDeQt(
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
}

bool existeRuta(const QString& ruta) {
    struct stat datos {};
    return ::stat(rutaDelSistema(ruta).c_str(), &datos) == 0;
}

std::string textoParaConsola(const QString& texto) {
    return texto.toLocal8Bit().toStdString();
}

QString carpetaInicial() {
    return QDir::currentPath();
}

} // namespace tarvex::rtl
