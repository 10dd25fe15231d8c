// The one place that knows how UTF-8 is built: which bytes start a
// character, how long a character is, and which texts are well formed.
// Every step over a memo's characters goes through here.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarvex::core {

// A byte inside a UTF-8 character, after its first.
constexpr bool esSeguida(char b) noexcept {
    return (static_cast<unsigned char>(b) & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character that `bytes` begin with
// (no overlong forms, no surrogates), or 0 when they begin none.
std::size_t largoUtf8(std::string_view bytes) noexcept;

// The character that `bytes` begin with, and in `largo` how many bytes it
// takes; U+FFFD and 1 when they begin none.
char32_t caracterUtf8(std::string_view bytes, std::size_t& largo) noexcept;

bool esAscii(std::string_view bytes) noexcept;
bool esUtf8(std::string_view bytes) noexcept;

// Where the character that holds byte `posicion` starts: a position inside
// a well-formed character goes back to its first byte. `byteEn(i)` gives
// byte i, and `total` how many there are.
template <typename Bytes>
std::size_t inicioDeCaracterUtf8(const Bytes& byteEn, std::size_t total, std::size_t posicion) {
    const auto seguida = [&](std::size_t i) { return i < total && esSeguida(byteEn(i)); };
    std::size_t i = posicion;
    while (i > 0 && posicion - i < 3 && seguida(i)) {
        --i;
    }
    return seguida(i) ? posicion : i;
}

// How many UTF-16 units the character led by byte `b` shows as; 0 for a
// byte inside a character.
constexpr int unidadesUtf16(char b) noexcept {
    const auto u = static_cast<unsigned char>(b);
    return (u & 0xC0) == 0x80 ? 0 : u >= 0xF0 ? 2 : 1;
}

// Appends `punto` to `destino` in UTF-8.
template <typename Cadena> void ponerUtf8(Cadena& destino, char32_t punto) {
    using TUnidad = typename Cadena::value_type;
    if (punto < 0x80) {
        destino.push_back(static_cast<TUnidad>(punto));
    } else if (punto < 0x800) {
        destino.push_back(static_cast<TUnidad>(0xC0 | (punto >> 6)));
        destino.push_back(static_cast<TUnidad>(0x80 | (punto & 0x3F)));
    } else if (punto < 0x10000) {
        destino.push_back(static_cast<TUnidad>(0xE0 | (punto >> 12)));
        destino.push_back(static_cast<TUnidad>(0x80 | ((punto >> 6) & 0x3F)));
        destino.push_back(static_cast<TUnidad>(0x80 | (punto & 0x3F)));
    } else {
        destino.push_back(static_cast<TUnidad>(0xF0 | (punto >> 18)));
        destino.push_back(static_cast<TUnidad>(0x80 | ((punto >> 12) & 0x3F)));
        destino.push_back(static_cast<TUnidad>(0x80 | ((punto >> 6) & 0x3F)));
        destino.push_back(static_cast<TUnidad>(0x80 | (punto & 0x3F)));
    }
}

} // namespace tarvex::core

namespace tarvex::core {

// How many bytes beyond ASCII `bytes` hold.
std::size_t contarAltos(std::string_view bytes) noexcept;

} // namespace tarvex::core
