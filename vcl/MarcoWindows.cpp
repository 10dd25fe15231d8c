#include "vcl/Marco.h"

#include <QWidget>
#include <QWindow>

namespace tarvex::vcl {

// Windows knows a window's frame from its style as soon as it is made.
QMargins marcoPrevisto(QWidget& ventana) {
    ventana.winId();
    return ventana.windowHandle() != nullptr ? ventana.windowHandle()->frameMargins() : QMargins();
}

} // namespace tarvex::vcl
