#include "vcl/ErrorBox.h"

#include "rtl/Ansi.h"
#include "vcl/Dialogs.h"

#include <QApplication>

#include <stdexcept>

namespace tarvex::vcl {

void mostrarExcepcion(std::exception_ptr fallo) noexcept {
    try {
        std::string mensaje;
        try {
            std::rethrow_exception(fallo);
        } catch (const std::exception& e) {
            // Messages are code-page text, like everything the program shows.
            mensaje = e.what();
        } catch (...) {
            mensaje = "Unknown error";
        }
        TDialogos::actuales().error(QApplication::activeWindow(),
                                    QCoreApplication::applicationName(),
                                    rtl::ansiAQString(core::conPunto(std::move(mensaje))));
    } catch (...) {
        // Nothing is left to report with; the program goes on.
    }
}

} // namespace tarvex::vcl
