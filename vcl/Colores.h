// The colour properties of the controls, kept in their Qt palettes.
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace tarvex::vcl {

inline void ponerColor(QWidget& control, QPalette::ColorRole papel, const QColor& color) {
    QPalette p = control.palette();
    p.setColor(papel, color);
    control.setPalette(p);
}

} // namespace tarvex::vcl
