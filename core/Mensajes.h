// Messages as every front end words them, in the code page.
#pragma once

#include "cipher/Traductor.h"

#include <string>

namespace tarvex::core {

// A message ending in a character above "." gets a period; one ending in
// ".", ")" or a blank is shown as it is.
std::string conPunto(std::string mensaje);

// What a run means for translating its result back with the same key and
// the other mode, in Spanish: that the text comes back, or where the first
// character that does not come back is and what follows from it.
std::string informeDeVuelta(const cipher::TInforme& informe);

// That the text ends at `corte`, where a byte 0 stands, and the rest is
// left out.
std::string avisoDeCorte(cipher::TPosicion corte);

} // namespace tarvex::core
