// A document read and grown as a list of lines, the real lines of its
// text, separated by CR LF. The empty line after a final break does not
// count, so an empty document has none and a text ending in a break has as
// many lines as one without it.
#pragma once

#include "core/Documento.h"

#include <string>
#include <string_view>

namespace tarvex::core {

std::size_t contarLineas(const TDocumento& documento);
// Line `i` without its break; none past the last.
std::string lineaDe(const TDocumento& documento, std::size_t i);

// Adds every line of `lineas`, each of which ends in CR LF and holds no
// other CR or LF, as new last lines: after the text when it is empty or
// ends in a break, otherwise after a new break, and then the last line
// goes without its own. A text past the document's capacity is refused
// with "Text exceeds memo capacity", and nothing changes.
void agregarLineas(TDocumento& documento, std::string lineas);
// The same with a text made ready; into an empty document it moves as it
// is, without a copy.
void agregarLineas(TDocumento& documento, TTextoListo lineas);

} // namespace tarvex::core
