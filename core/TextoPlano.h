// The rules by which the program reads text: how a memo holds a text, what
// its line list is, and how a text file reads line by line. Pure functions
// on bytes, so that every front end and the fuzzers share them.
#pragma once

#include "cipher/Traductor.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::core {

// The memo's own form of a text: cut at its first byte 0, and every CR LF
// pair, lone CR and lone LF made one CR LF.
std::string textoDeMemo(std::string_view texto);
// Whether `texto` is in that form already, so that it need not be copied.
bool esTextoDeMemo(std::string_view texto);

// Where the first byte 0 of `bytes` falls in the memo's form of them, where
// the text ends; nowhere when there is none.
cipher::TPosicion corteEnCero(std::string_view bytes);

// The line list of a memo's text: the lines between CR LF breaks, less the
// empty one after a final break (so an empty text has none).
std::vector<std::string_view> lineasDeMemo(std::string_view texto);

// The line of a memo's text that begins at offset `inicio`.
std::string_view lineaDesde(std::string_view texto, std::size_t inicio);
// The last line of a memo's text; no value when it has none.
std::optional<std::string_view> ultimaLineaDeMemo(std::string_view texto);

// The last line that reading `bytes` as a text file line by line gives: a
// line ends at a CR (an LF right after it belongs to the same break), an LF
// anywhere else is an ordinary character, and byte 26 ends the file. No
// value when there is no line at all.
std::optional<std::string_view> ultimaLineaDeTexto(std::string_view bytes);
// The same when the first byte 26 is known to be at `finDeArchivo` (npos:
// there is none).
std::optional<std::string_view> ultimaLineaDeTexto(std::string_view bytes,
                                                   std::size_t finDeArchivo);

} // namespace tarvex::core
