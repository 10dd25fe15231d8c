/*
 * Resets a signal to its default before raising it, so no handler catches it.
 */
#include "Senales.h"

namespace tarvex::cli {

void terminarComo(int senal) {
    ::signal(senal, SIG_DFL);
    ::raise(senal);
}

} // namespace tarvex::cli
