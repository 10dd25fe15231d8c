// How a memo shows its bytes and stores what the user gives it: as UTF-8
// when the bytes are UTF-8 with at least one character beyond ASCII, as
// Windows-1252 otherwise. The bytes themselves never change by being shown.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::plataforma {

enum class TCodificacion { Ansi, Utf8 };

// The name the status bar gives it.
QString nombreDe(TCodificacion codigo);

bool esAscii(std::string_view bytes) noexcept;
bool esUtf8(std::string_view bytes) noexcept;

// A byte inside a UTF-8 character, after its first.
constexpr bool esSeguida(char b) noexcept {
    return (static_cast<unsigned char>(b) & 0xC0) == 0x80;
}
// Where the character that holds byte `posicion` starts, in UTF-8: a
// position inside a character goes back to its first byte.
std::size_t inicioDeCaracterUtf8(std::string_view bytes, std::size_t posicion) noexcept;
// The UTF-8 character that `bytes` begin with, and in `largo` how many
// bytes it takes; U+FFFD and 1 when they begin none.
char32_t caracterUtf8(std::string_view bytes, std::size_t& largo) noexcept;

// The characters that the bytes of one line show as, and for each UTF-16
// unit of them the offset of its bytes; `desde` is empty for Windows-1252,
// where every byte is one unit. Control codes show as their visible
// symbols (U+2401 and on); a tab stays a tab.
struct TMuestra {
    QString texto;
    std::vector<std::uint32_t> desde;
};
void mostrar(std::string_view bytes, TCodificacion codigo, TMuestra& muestra);

// The bytes as plain text for the clipboard or a drag: the characters
// themselves, CR LF as "\n".
QString comoTexto(std::string_view bytes, TCodificacion codigo);

// What the user typed, pasted or dropped, as bytes of `codigo` with every
// break made CR LF. A character `codigo` cannot hold becomes "?", and is
// counted in `cambiados`.
std::string comoBytes(QStringView texto, TCodificacion codigo, int& cambiados);

} // namespace tarvex::plataforma
