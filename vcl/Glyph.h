// A speed button's glyph: a strip of square images side by side, the first
// for the normal state and the second for the disabled one, transparent
// wherever it has the colour of its bottom-left pixel; shown sharp at any
// scale of the screen.
#pragma once

#include <QIcon>
#include <QString>

namespace tarvex::vcl {

QIcon glifoDeDosEstados(const QString& recurso);

} // namespace tarvex::vcl
