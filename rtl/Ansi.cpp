/*
 * Converts one byte to one UTF-16 unit by table lookup, and back through core::byteAnsi, where a
 * surrogate pair shrinks to a single byte.
 */
#include "rtl/Ansi.h"

#include "core/CodigoAnsi.h"

#include <array>

namespace tarvex::rtl {
namespace {

constexpr char kDesconocido = '?';

// The byte of `u`, or -1 when the code page has none.
int byteDe(char16_t u) noexcept {
    const auto b = core::byteAnsi(u);
    return b ? *b : -1;
}

} // namespace

QString ansiAQString(std::string_view bytes) {
    // Left uninitialized because the loop below fills exactly one unit per byte.
    QString texto(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    const std::array<char16_t, 256>& tabla = tablaAnsi();
    auto* destino = reinterpret_cast<char16_t*>(texto.data());
    // The index must be unsigned: byte 0x80 has to reach entry 128, not -128.
    for (const char c : bytes) {
        *destino++ = tabla[static_cast<unsigned char>(c)];
    }
    return texto;
}

std::string qstringAAnsi(QStringView texto, int* cambiados) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(texto.size()));
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto[i].unicode();
        if (u < 0x80) {
            bytes.push_back(static_cast<char>(u));
            continue;
        }
        const int b = byteDe(u);
        // Skips the low half, so D83D DE00 gives one "?" and counts once; a lone surrogate also
        // gives one.
        if (b < 0 && QChar::isHighSurrogate(u) && i + 1 < texto.size() &&
            texto[i + 1].isLowSurrogate()) {
            ++i;
        }
        bytes.push_back(b < 0 ? kDesconocido : static_cast<char>(b));
        // Adds to the caller's count without resetting it.
        if (b < 0 && cambiados != nullptr) {
            ++*cambiados;
        }
    }
    return bytes;
}

} // namespace tarvex::rtl
