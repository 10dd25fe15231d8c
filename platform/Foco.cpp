#include "Foco.h"

#include <QApplication>

namespace tarvex::plataforma {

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
    if (foco_ != nullptr && foco_->window() == ventana_ && foco_->isVisible() &&
        foco_->isEnabled()) {
        foco_->setFocus(Qt::ActiveWindowFocusReason);
    }
}

} // namespace tarvex::plataforma
