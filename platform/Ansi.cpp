/*
 * Converts text between Windows-1252 bytes and QString. Reading goes through a table of 256
 * entries and cannot fail; writing looks each character up the other way and puts a question mark
 * where the code page has none.
 */
#include "Ansi.h"

#include <array>

namespace tarvex::plataforma {
namespace {

// 0x80-0x9F, as Windows maps them; the five bytes Windows leaves undefined
// keep their C1 control code points so that they survive a round trip.
constexpr std::array<char16_t, 32> kAltos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char kDesconocido = '?';

// The byte of `u`, or -1 when the code page has none.
int byteDe(char16_t u) noexcept {
    // Outside 0x80-0x9F the byte equals the code point. The rest are searched for: U+20AC is entry
    // 0, so byte 0x80, while U+0080 is in no entry and gives -1.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        return u;
    }
    for (std::size_t i = 0; i < kAltos.size(); ++i) {
        if (kAltos[i] == u) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

} // namespace

const std::array<char16_t, 256>& tablaAnsi() noexcept {
    // Built once, on the first call; the language makes that initialisation thread-safe.
    static const std::array<char16_t, 256> tabla = [] {
        std::array<char16_t, 256> t{};
        for (std::size_t b = 0; b < t.size(); ++b) {
            t[b] = (b >= 0x80 && b < 0xA0) ? kAltos[b - 0x80] : static_cast<char16_t>(b);
        }
        return t;
    }();
    return tabla;
}

QString ansiAQString(std::string_view bytes) {
    // Left unfilled because the loop writes each of its characters, one per byte.
    QString texto(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    const std::array<char16_t, 256>& tabla = tablaAnsi();
    auto* destino = reinterpret_cast<char16_t*>(texto.data());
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
        // A surrogate pair is one character to the reader, so it becomes one question mark and
        // counts once.
        if (b < 0 && QChar::isHighSurrogate(u) && i + 1 < texto.size() &&
            texto[i + 1].isLowSurrogate()) {
            ++i;
        }
        bytes.push_back(b < 0 ? kDesconocido : static_cast<char>(b));
        // Added to the caller's count, which is not reset here.
        if (b < 0 && cambiados != nullptr) {
            ++*cambiados;
        }
    }
    return bytes;
}

// True when qstringAAnsi would replace nothing, as for an empty text.
bool cabeEnAnsi(QStringView texto) noexcept {
    for (const QChar c : texto) {
        if (byteDe(c.unicode()) < 0) {
            return false;
        }
    }
    return true;
}

} // namespace tarvex::plataforma
