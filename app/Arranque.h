// Start-up without a display. Qt ends a program that finds no display with
// an abort and several lines about reinstalling it; a person who started the
// program from a shell without a desktop needs one plain line and an exit
// code instead.
#pragma once

#include <QtGlobal>

namespace tarvex::app {

// Armed from construction until `listo`: a fatal start-up failure of the
// platform prints kSinPantalla on standard error and ends with exit code 1.
// Other messages meanwhile are held and passed on once the start succeeds.
class TArranque {
public:
    TArranque();
    ~TArranque();
    TArranque(const TArranque&) = delete;
    TArranque& operator=(const TArranque&) = delete;

    void listo();

    static constexpr const char* kSinPantalla =
        "tarvex: necesita una pantalla gráfica; indíquela con DISPLAY (por ejemplo "
        "DISPLAY=:0) o WAYLAND_DISPLAY / tarvex needs a graphical display; point DISPLAY "
        "(e.g. DISPLAY=:0) or WAYLAND_DISPLAY to one.";

private:
    QtMessageHandler anterior_;
    bool armado_ = true;
};

} // namespace tarvex::app
