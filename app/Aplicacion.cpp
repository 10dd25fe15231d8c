#include "app/Aplicacion.h"

#include "app/Titulo.h"
#include "forms/Lote.h"
#include "forms/Master.h"
#include "vcl/Letras.h"

#include <QIcon>

namespace tarvex::app {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(tituloDeAplicacion(applicationFilePath()));
    setApplicationVersion(QStringLiteral("1.0"));
    // Every size drawn, so that the title bar and the task bar show it
    // sharp at any scale.
    QIcon icono;
    for (const int lado : {16, 24, 32, 48, 64, 128, 256}) {
        icono.addFile(QStringLiteral(":/iconos/tarvex-%1.png").arg(lado), QSize(lado, lado));
    }
    setWindowIcon(icono);
    // Lets the desktop match the windows to the installed launcher.
    setDesktopFileName(QStringLiteral("tarvex"));
    vcl::cargarLetrasDeDiseno(QStringLiteral(TARVEX_LETRAS), devicePixelRatio());
    setFont(vcl::letraDeDiseno(11));
}

int TApplication::Run(forms::TForm1& principal) {
    principal.mostrarMaximizada();
    // "Salir" and the close box end the loop with 0, the program's code.
    return exec();
}

int TApplication::ejecutarLote(forms::TFormLote& lote) {
    lote.show();
    exec();
    return lote.todoEscrito() ? 0 : 1;
}

} // namespace tarvex::app
