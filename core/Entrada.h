// What is typed, pasted or dropped into a memo or a one-line field, given
// as UTF-8, turned into the bytes the holder keeps. One rule for both:
// every break becomes CR LF and a character 0 a "?"; a holder that shows
// UTF-8 takes the rest as it is; one that would hold only ASCII turns
// UTF-8 to take a character Windows-1252 lacks; any other keeps its code
// page and takes "?" for each such character as a person sees it (a flag,
// or a letter with its accent typed apart, is one; a decomposed letter the
// code page has goes in as that letter), and counts them.
#pragma once

#include "core/Codificacion.h"

#include <string>
#include <string_view>

namespace tarvex::core {

struct TEntrada {
    std::string bytes;
    TCodificacion codigo = TCodificacion::Ansi;
    // How many characters became "?".
    int cambiados = 0;
};

// `codigo` is how the holder shows its text; `puedeCambiar`, whether it
// would hold only ASCII without what the input replaces. With `secreto`
// every copy made on the way is wiped before its memory goes back: a key
// leaves no trace but the bytes returned.
TEntrada comoEntrada(std::string_view utf8, TCodificacion codigo, bool puedeCambiar,
                     bool secreto = false);

} // namespace tarvex::core
