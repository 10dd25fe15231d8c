// What a memo's bytes show as on screen, on the clipboard and to a screen
// reader, in the encoding its document chose for them.
#pragma once

#include "core/Codificacion.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::rtl {

using core::TCodificacion;

// The name the status bar gives it.
QString nombreDe(TCodificacion codigo);

// The characters that the bytes of one line show as, and for each UTF-16
// unit of them the offset of its bytes; `desde` is empty for Windows-1252,
// where every byte is one unit. Control codes show as their visible
// symbols (U+2401 and on); a tab stays a tab.
struct TMuestra {
    QString texto;
    std::vector<std::uint32_t> desde;
};
void mostrar(std::string_view bytes, TCodificacion codigo, TMuestra& muestra);

// The bytes as plain text for a screen reader: the characters themselves,
// CR LF as "\n", as Qt's text widgets count them.
QString comoTexto(std::string_view bytes, TCodificacion codigo);
// The same for the clipboard, a drag or the primary selection: the line
// breaks as the pane and its files have them (CR LF), since no line end is
// converted between a text and the clipboard either.
QString paraElPortapapeles(std::string_view bytes, TCodificacion codigo);

} // namespace tarvex::rtl
