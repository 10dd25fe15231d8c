/*
 * Lets the first non-empty locale variable decide by its "es" prefix; an empty one is passed over
 * as if unset.
 */
#include "core/Idioma.h"

#include <cstdlib>
#include <string_view>

namespace tarvex::core {

bool enEspanol() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* valor = std::getenv(variable);
        if (valor != nullptr && *valor != '\0') {
            return std::string_view(valor).starts_with("es");
        }
    }
    return false;
}

} // namespace tarvex::core
