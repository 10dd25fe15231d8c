// What the window program is started with: files to open, or a question
// about the program (its help, its version), which is answered on the
// terminal without a window, so without a display.
#pragma once

#include "lote/Nombres.h"

#include <QStringList>

#include <optional>

namespace tarvex::app {

struct TArgumentos {
    // The files to open, as the user named them, made absolute.
    QStringList archivos;
    // With --codificar or --decodificar, the files are translated each
    // beside itself, as the file manager asks, and none is opened.
    std::optional<lote::TSentido> lote;
};

// Reads `argv`. Answers --help and --version, or a wrong option, on the
// terminal and gives the exit code the program must end with; otherwise
// nothing, and the files in `argumentos`.
std::optional<int> leerArgumentos(int argc, char** argv, TArgumentos& argumentos);

} // namespace tarvex::app
