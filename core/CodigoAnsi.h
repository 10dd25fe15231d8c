// The Windows-1252 code page, which texts are written in: the character
// each byte stands for, and the byte of each character it has. Qt's side
// and the memo's document both convert through this one table.
#pragma once

#include <array>
#include <optional>

namespace tarvex::core {

// The character that each byte shows as. The five bytes Windows leaves
// undefined keep their C1 control code points, so that they survive a
// round trip.
const std::array<char16_t, 256>& tablaAnsi() noexcept;

// The byte of `punto`, if the code page has one.
std::optional<unsigned char> byteAnsi(char32_t punto) noexcept;

} // namespace tarvex::core
