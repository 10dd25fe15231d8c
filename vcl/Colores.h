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

// How far apart two colours read, as WCAG 2 measures it: from 1 (the same)
// to 21 (black on white).
double contraste(const QColor& a, const QColor& b);

// The least contrast a text needs to be read by most people (WCAG AA).
inline constexpr double kContrasteDeTexto = 4.5;

// A text colour of the design on `fondo`: `disenado` where it reads there,
// else `delTema` (the theme's own text colour), so that a dark or
// high-contrast palette never hides what the design coloured.
QColor textoLegible(const QColor& disenado, const QColor& fondo, const QColor& delTema);

} // namespace tarvex::vcl
