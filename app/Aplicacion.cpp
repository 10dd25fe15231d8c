#include "app/Aplicacion.h"

#include "app/Titulo.h"
#include "forms/Lote.h"
#include "forms/Master.h"
#include "vcl/EditClave.h"
#include "vcl/Letras.h"

#include <QIcon>
#include <QKeyEvent>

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

// The keys typed into the key's field reach it as the program's own, not
// the window system's: the accessibility bridge hands every key the
// window system sends to the keystroke listeners that screen readers, and
// any program on their bus, register, and the key's digits would go out
// with them. The field itself still tells a reader of a star for each.
bool TApplication::notify(QObject* receptor, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (evento->spontaneous() && (tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease) &&
        vcl::TEditClave::recibeTeclasDe(receptor)) {
        const auto& tecla = static_cast<const QKeyEvent&>(*evento);
        QKeyEvent propia(tipo, tecla.key(), tecla.modifiers(), tecla.nativeScanCode(),
                         tecla.nativeVirtualKey(), tecla.nativeModifiers(), tecla.text(),
                         tecla.isAutoRepeat(), static_cast<quint16>(tecla.count()), tecla.device());
        propia.setTimestamp(tecla.timestamp());
        const bool hecho = QApplication::notify(receptor, &propia);
        evento->setAccepted(propia.isAccepted());
        return hecho;
    }
    return QApplication::notify(receptor, evento);
}

} // namespace tarvex::app
