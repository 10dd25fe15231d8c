// The frame the window manager will put around a window, known before the
// window is shown, so that it can be placed frame and all (centred on the
// screen, say). Qt learns the frame only once the window is on screen.
// MarcoPosix.cpp asks an X11 window manager for it; MarcoWindows.cpp takes
// the one Windows computes from the window's style.
#pragma once

#include <QMargins>

class QWidget;

namespace tarvex::vcl {

// `ventana`'s frame, or none where the system cannot tell beforehand.
QMargins marcoPrevisto(QWidget& ventana);

} // namespace tarvex::vcl
