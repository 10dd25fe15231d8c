#include "core/Idioma.h"

#include <windows.h>

namespace tarvex::core {

// Windows sets no LANG: the user's language is the one the user chose for
// Windows' own texts. Any Unix variable a port of a shell left behind does
// not count.
bool enEspanol() {
    return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_SPANISH;
}

} // namespace tarvex::core
