// The error box's stop sign, drawn for the pixels of the screen it shows
// on: the desktop's own when its icon theme has one, else a red disc with
// a white cross drawn here, which stays smooth at any scale (the style's
// built-in picture is 32 pixels, enlarged into steps). Windows draws its
// own, at every size, and keeps it: there this is no picture at all.
// ParadaPosix.cpp and ParadaWindows.cpp give it for each.
#pragma once

#include <QPixmap>

namespace tarvex::vcl {

// `lado` in the window's pixels, `escala` its device pixels for each.
QPixmap senalDeParada(int lado, qreal escala);

} // namespace tarvex::vcl
