// The file dialog of the system itself, where Tarvex calls it directly
// rather than through Qt's. On Windows Qt's own way to it loses the window's
// activation under some window managers (wine's X11 under openbox: after
// the dialog, the keyboard reaches nothing until a click), and offers no
// way to have the offered name selected, where wine leaves the caret
// before it and a typed name is put in front. DialogoDelSistemaWindows.cpp
// shows Windows' dialog itself; elsewhere Qt's is the system's own.
#pragma once

#include <optional>

class QWidget;

namespace tarvex::vcl {

struct TFileDialog;

// Shows `dialogo` as the system's own dialog, owned by `padre`'s window,
// and sets its FileName to the choice: true when a file was chosen, false
// on cancel, nothing where there is no such dialog here (another platform,
// or native dialogs turned off), and Qt's is shown instead.
std::optional<bool> dialogoDelSistema(TFileDialog& dialogo, QWidget* padre);

} // namespace tarvex::vcl
