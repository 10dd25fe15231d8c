/*
 * Measures, decodes and checks UTF-8 without keeping any state. largoUtf8 alone decides what is
 * well formed, and the decoder and esUtf8 build on it. The scans over whole texts take eight bytes
 * at a time, copied with memcpy so that alignment does not matter, and fall back to smaller steps
 * for the rest.
 */
#include "core/Utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace tarvex::core {
namespace {

// The top bit of each of eight bytes: all clear means eight ASCII bytes, whatever the byte order.
constexpr std::uint64_t kAltos = 0x8080808080808080ULL;

// Checks nothing: `largo` must be a nonzero result of largoUtf8 for these bytes. C3 B1 gives (3 <<
// 6) | 0x31, which is U+00F1.
char32_t punto(const unsigned char* p, std::size_t largo) noexcept {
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

} // namespace

std::size_t largoUtf8(std::string_view bytes) noexcept {
    if (bytes.empty()) {
        return 0;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char b = p[0];
    if (b < 0x80) {
        return 1;
    }
    // A character cut off by the end of `bytes` fails here, so it counts as malformed.
    const auto cola = [&](std::size_t i, unsigned char menor, unsigned char mayor) {
        return i < bytes.size() && p[i] >= menor && p[i] <= mayor;
    };
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF) {
        return cola(1, 0x80, 0xBF) ? 2 : 0;
    }
    if (b >= 0xE0 && b <= 0xEF) {
        // After E0, a second byte under A0 would be overlong; after ED, one over 9F would give a
        // surrogate.
        const unsigned char menor = b == 0xE0 ? 0xA0 : 0x80;
        const unsigned char mayor = b == 0xED ? 0x9F : 0xBF;
        return cola(1, menor, mayor) && cola(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        // After F0, a second byte under 90 would be overlong; after F4, one over 8F would pass
        // U+10FFFF.
        const unsigned char menor = b == 0xF0 ? 0x90 : 0x80;
        const unsigned char mayor = b == 0xF4 ? 0x8F : 0xBF;
        return cola(1, menor, mayor) && cola(2, 0x80, 0xBF) && cola(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

char32_t caracterUtf8(std::string_view bytes, std::size_t& largo) noexcept {
    largo = largoUtf8(bytes);
    if (largo == 0) {
        // One byte, even for empty input, so a caller stepping by `largo` always advances.
        largo = 1;
        return 0xFFFD;
    }
    return punto(reinterpret_cast<const unsigned char*>(bytes.data()), largo);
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
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::uint64_t ocho;
        // `i` is at the start of a character here, so skipping eight ASCII bytes cannot hide a
        // broken one. Otherwise one character is checked and the fast path is tried again after
        // it.
        if (bytes.size() - i >= 8 &&
            (std::memcpy(&ocho, bytes.data() + i, 8), (ocho & kAltos) == 0)) {
            i += 8;
            continue;
        }
        const std::size_t largo = largoUtf8(bytes.substr(i));
        if (largo == 0) {
            return false;
        }
        i += largo;
    }
    return true;
}

} // namespace tarvex::core

namespace tarvex::core {

std::size_t contarAltos(std::string_view bytes) noexcept {
    std::size_t n = 0;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t ocho;
        std::memcpy(&ocho, bytes.data() + i, 8);
        // Each byte adds at most one bit, so the popcount is a count of bytes, not characters: C3
        // B1 adds 2.
        n += static_cast<std::size_t>(std::popcount(ocho & kAltos));
    }
    for (; i < bytes.size(); ++i) {
        n += static_cast<unsigned char>(bytes[i]) >= 0x80 ? 1 : 0;
    }
    return n;
}

} // namespace tarvex::core
