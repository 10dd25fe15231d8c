#include "vcl/DialogoDelSistema.h"

namespace tarvex::vcl {

// Qt's dialog is the desktop's own here: it asks the desktop's portal or
// theme for one itself.
std::optional<bool> dialogoDelSistema(TFileDialog& /*dialogo*/, QWidget* /*padre*/) {
    return std::nullopt;
}

} // namespace tarvex::vcl
