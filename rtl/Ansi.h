// Texts are single bytes of the Windows-1252 code page; Qt shows Unicode.
// Every conversion between the two goes through one fixed table.
#pragma once

#include "core/CodigoAnsi.h"

#include <QString>
#include <QStringView>

#include <array>
#include <string>
#include <string_view>

namespace tarvex::rtl {

using core::tablaAnsi;

QString ansiAQString(std::string_view bytes);

// Characters the code page cannot hold become "?" (one per character, so a
// surrogate pair gives a single "?"), and are counted in `cambiados`.
std::string qstringAAnsi(QStringView texto, int* cambiados = nullptr);

} // namespace tarvex::rtl
