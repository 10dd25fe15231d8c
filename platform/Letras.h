// The typeface the windows were drawn with. Its regular face at 11 pixels
// has the metrics that the captions were placed for; bold text and other
// sizes take a scalable face of the same family of designs, since the
// regular one comes only as that single bitmap size.
#pragma once

#include <QFont>

class QWidget;

namespace tarvex::plataforma {

// Makes the typefaces shipped in `carpeta` known to the program; a missing
// folder or file leaves the system's sans-serif faces to stand in.
void cargarLetrasDeDiseno(const QString& carpeta);

// The windows' face at `altura` pixels.
QFont letraDeDiseno(int altura, bool negrita = false);

// Gives every control of `ventana` that the window description sets in bold
// or at another size a face that has that weight and size.
void ajustarLetras(QWidget& ventana);

} // namespace tarvex::plataforma
