/*
 * Weighs two colours by relative luminance, and by that ratio picks a text colour for a
 * background.
 */
#include "vcl/Colores.h"

#include <algorithm>
#include <cmath>

namespace tarvex::vcl {

namespace {

// The relative luminance of an sRGB colour.
double luminancia(const QColor& c) {
    const auto lineal = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineal(c.redF()) + 0.7152 * lineal(c.greenF()) + 0.0722 * lineal(c.blueF());
}

} // namespace

double contraste(const QColor& a, const QColor& b) {
    const double la = luminancia(a);
    const double lb = luminancia(b);
    // The lighter goes on top, so argument order does not matter; the 0.05 keeps black from
    // dividing by zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor textoLegible(const QColor& disenado, const QColor& fondo, const QColor& delTema) {
    // At 3 against the theme's 2, the design's colour stays though under 4.5.
    if (contraste(disenado, fondo) >= kContrasteDeTexto ||
        contraste(delTema, fondo) <= contraste(disenado, fondo)) {
        return disenado;
    }
    return delTema;
}

} // namespace tarvex::vcl
