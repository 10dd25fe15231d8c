// Lays out a window's controls by their "align" property, in the order the
// controls were created: "alTop" ones stack down from the top at their own
// height, "alBottom" ones stack up from the bottom, and an "alClient" one
// fills what is left. Hidden controls take no room; controls without the
// property keep their own position and may be covered. A top control with
// the property "compartir" shares the room with the client one: once the
// client one would keep less than half of its designed height, they split
// the room in the ratio of the top one's height to that half.
#pragma once

#include <QWidget>

namespace tarvex::vcl {

// Installs the layout on `raiz` and on every widget inside it that has
// aligned children.
void aplicarAlineacion(QWidget* raiz);

} // namespace tarvex::vcl
