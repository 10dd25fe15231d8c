#include "Aplicacion.h"

#include "Master.h"
#include "Titulo.h"

#include <QFont>
#include <QIcon>

namespace tarvex {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(tituloDeAplicacion(applicationFilePath()));
    setApplicationVersion(QStringLiteral("1.0"));
    setWindowIcon(QIcon(QStringLiteral(":/tarvex.xpm")));
    // Lets the desktop match the windows to the installed launcher.
    setDesktopFileName(QStringLiteral("tarvex"));
    // A plain sans-serif at the 11-pixel height the windows were drawn for.
    QFont letra;
    letra.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                       QStringLiteral("Sans Serif")});
    letra.setPixelSize(11);
    setFont(letra);
}

int TApplication::Run(TForm1& principal) {
    principal.mostrarMaximizada();
    exec();
    return 0;
}

} // namespace tarvex
