// The typeface the windows were drawn with. Its regular face at 11 pixels
// has the metrics that the captions were placed for; it comes only as that
// one bitmap size, without bold, so bold text and other sizes take a
// scalable sans-serif with a real bold.
#pragma once

#include <QFont>

class QWidget;

namespace tarvex::vcl {

// Makes the design's typeface in `carpeta` known to the program; without it
// the system's sans-serif faces stand in. On a screen of more than one
// device pixel to a pixel (`escala`) its bitmap face would be drawn at its
// one size with stretched spacing, so a scalable face of close metrics,
// Wine's Tahoma from the same folder, takes its place there.
void cargarLetrasDeDiseno(const QString& carpeta, qreal escala = 1);

// The windows' face at `altura` pixels.
QFont letraDeDiseno(int altura, bool negrita = false);

// `base` in a face that has the symbols of the control codes (U+2400 on),
// which Qt does not look for in other faces by itself.
QFont letraDeSimbolos(const QFont& base);

// Gives `ventana` the design's face, whatever font a desktop theme sets for
// the application, and every control of it that the window description
// sets in bold or at another size a face that has that weight and size.
void ajustarLetras(QWidget& ventana);

} // namespace tarvex::vcl
