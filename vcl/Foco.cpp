#include "vcl/Foco.h"

#include <QApplication>
#include <QWindow>

namespace tarvex::vcl {

TFocoDevuelto::TFocoDevuelto(QWidget* padre)
    : ventana_(padre != nullptr ? padre->window() : QApplication::activeWindow()),
      foco_(QApplication::focusWidget()) {}

TFocoDevuelto::~TFocoDevuelto() {
    if (ventana_ == nullptr || !ventana_->isVisible()) {
        return;
    }
    // Another window of the program that is still up (one modal window
    // opened from another) keeps the focus.
    QWidget* activa = QApplication::activeWindow();
    if (activa != nullptr && activa != ventana_ && activa->isVisible()) {
        return;
    }
    ventana_->activateWindow();
    // The window system may give the window the focus while a popup of
    // the dialog (its name completion) is still going away; the widgets
    // then never hear that their window is active again, though it has
    // the keyboard, and a screen reader goes silent.
    if (QGuiApplication::focusWindow() == ventana_->windowHandle() &&
        QApplication::activeWindow() == nullptr) {
        QApplication::setActiveWindow(ventana_);
    }
    if (foco_ != nullptr && foco_->window() == ventana_ && foco_->isVisible() &&
        foco_->isEnabled()) {
        foco_->setFocus(Qt::ActiveWindowFocusReason);
    }
}

} // namespace tarvex::vcl
