/*
 * Resizes a label to its size hint whenever its caption, font or auto-size setting changes, as
 * long as auto-size is on.
 */
#include "Label.h"

#include <QEvent>

namespace tarvex::plataforma {

TLabel::TLabel(QWidget* parent) : QLabel(parent) {}

void TLabel::setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    ajustar();
}

void TLabel::setCaption(const QString& caption) {
    setText(caption);
    ajustar();
}

void TLabel::changeEvent(QEvent* evento) {
    QLabel::changeEvent(evento);
    // The size hint depends on the font.
    if (evento->type() == QEvent::FontChange) {
        ajustar();
    }
}

// Keeps the top-left corner where the description put it.
void TLabel::ajustar() {
    if (autoSize_) {
        resize(sizeHint());
    }
}

} // namespace tarvex::plataforma
