// The application's title, taken from the executable's file name.
#pragma once

#include <QString>

namespace tarvex::app {

// The file name without its folder, cut at its first ".", every letter after
// the first character in lower case: "ABCDef.exe" gives "Abcdef".
QString tituloDeAplicacion(const QString& rutaEjecutable);

} // namespace tarvex::app
