// How each place a key comes from hands its first line over: the files and
// the environment in Clave.cpp, the terminal in TerminalPosix.cpp and
// TerminalWindows.cpp.
#pragma once

#include "cli/Clave.h"

#include <cstddef>
#include <functional>

namespace tarvex::cli {

// Reads through `leer` (0 at the end) up to the first LF; a CR before it
// goes too. Room for the longest key is taken at once, so that the line
// never moves and leaves a copy behind. Throws ESinClave past 1 MiB.
TClave primeraLinea(const std::function<std::size_t(char*, std::size_t)>& leer);
// The same from an open descriptor.
TClave primeraLineaDe(int descriptor);

} // namespace tarvex::cli
