/*
 * Converts between Windows-1252 bytes and code points, both ways through kAltos for 0x80-0x9F;
 * elsewhere byte and code point are equal.
 */
#include "core/CodigoAnsi.h"

#include <cstddef>

namespace tarvex::core {
namespace {

// 0x80-0x9F, as Windows maps them.
constexpr std::array<char16_t, 32> kAltos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

const std::array<char16_t, 256>& tablaAnsi() noexcept {
    // Built once, on the first call; the reference stays good for the program's life.
    static const std::array<char16_t, 256> kTabla = [] {
        std::array<char16_t, 256> t{};
        for (std::size_t b = 0; b < t.size(); ++b) {
            t[b] = (b >= 0x80 && b < 0xA0) ? kAltos[b - 0x80] : static_cast<char16_t>(b);
        }
        return t;
    }();
    return kTabla;
}

std::optional<unsigned char> byteAnsi(char32_t punto) noexcept {
    if (punto < 0x80 || (punto >= 0xA0 && punto <= 0xFF)) {
        return static_cast<unsigned char>(punto);
    }
    // The index is the byte less 0x80: 0x0192 sits at 3 and gives 0x83. U+0080 is not in the
    // table, so it has no byte.
    for (std::size_t i = 0; i < kAltos.size(); ++i) {
        if (kAltos[i] == punto) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

} // namespace tarvex::core
