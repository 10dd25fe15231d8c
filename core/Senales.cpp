/*
 * Restores the default action before raising the signal, as otherwise the handler would run again.
 */
#include "core/Senales.h"

namespace tarvex::core {

void terminarComo(int senal) {
    ::signal(senal, SIG_DFL);
    ::raise(senal);
}

} // namespace tarvex::core
