#include "Aplicacion.h"

#include "Letras.h"
#include "Master.h"
#include "Titulo.h"

#include <QIcon>

namespace tarvex {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(tituloDeAplicacion(applicationFilePath()));
    setApplicationVersion(QStringLiteral("1.0"));
    setWindowIcon(QIcon(QStringLiteral(":/tarvex.xpm")));
    // Lets the desktop match the windows to the installed launcher.
    setDesktopFileName(QStringLiteral("tarvex"));
    plataforma::cargarLetrasDeDiseno(QStringLiteral(TARVEX_LETRAS), devicePixelRatio());
    setFont(plataforma::letraDeDiseno(11));
}

int TApplication::Run(TForm1& principal) {
    principal.mostrarMaximizada();
    // "Salir" and the close box end the loop with 0, the program's code.
    return exec();
}

} // namespace tarvex
