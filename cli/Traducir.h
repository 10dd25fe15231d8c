// The two ways tarvex-cli translates: one input to one output as it
// streams, or many files each to a result beside it.
#pragma once

#include "cli/Opciones.h"

namespace tarvex::cli {

// Both give the exit status; a failure of the whole (the key, a usage)
// is thrown.
int traducirUno(const TOpciones& o);
int traducirMuchos(const TOpciones& o);

} // namespace tarvex::cli
