#include "vcl/Label.h"

#include <QEvent>

namespace tarvex::vcl {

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
    if (evento->type() == QEvent::FontChange) {
        ajustar();
    }
}

void TLabel::setFocusControl(QWidget* control) {
    setBuddy(control);
    ajustar();
}

// Keeps the top-left corner where the description put it. The control it
// names, right of it on the same row, stays clear of its text however
// wide the face draws it.
void TLabel::ajustar() {
    if (autoSize_) {
        resize(sizeHint());
    }
    QWidget* nombrado = buddy();
    if (nombrado == nullptr || nombrado->parentWidget() != parentWidget() || nombrado->x() < x()) {
        return;
    }
    const int desde = geometry().right() + 1 + kHueco;
    if (nombrado->x() < desde) {
        nombrado->move(desde, nombrado->y());
    }
}

} // namespace tarvex::vcl
