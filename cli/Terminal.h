// The terminal beyond the key's question (Clave.h): whether messages go to
// one, and a yes-or-no question asked on it. TerminalPosix.cpp and
// TerminalWindows.cpp do it each on its own system.
#pragma once

#include <optional>
#include <string>

namespace tarvex::cli {

// Whether standard error is a terminal, where a line can be redrawn.
bool errorEsTerminal();

// Asks `pregunta` on the terminal (/dev/tty, the console) whatever standard
// input and output are, and reads the answer with its echo: yes for an
// answer that begins with "s" or "y", in either case. Nothing when there is
// no terminal to ask on.
std::optional<bool> preguntarEnTerminal(const std::string& pregunta);

} // namespace tarvex::cli
