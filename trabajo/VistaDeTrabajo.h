// What the user is shown of work that lasts, kept apart from the work's
// course (Ocupacion.h), as a job's user interface is a delegate of its
// own: the busy state says when, the view says how.
#pragma once

#include "trabajo/Trabajo.h"

#include <QString>

class QWidget;

namespace tarvex::trabajo {

class TVistaDeTrabajo {
public:
    virtual ~TVistaDeTrabajo() = default;

    // At every look at work that has lasted long enough to be told: what
    // it is doing ("Abriendo carta.txt..."), how far it has gone, and
    // whether the time has come to offer to give it up.
    virtual void mostrar(const QString& que, const TProgreso& progreso, bool ofrecerCancelar) = 0;
    // The work has ended: what was shown goes, and the window is as it was.
    virtual void quitar() = 0;
    // The window that offers to give the work up, while it shows; the
    // input kept for the main window is not kept from it.
    virtual QWidget* ventanaDeProgreso() const = 0;

protected:
    TVistaDeTrabajo() = default;
    TVistaDeTrabajo(const TVistaDeTrabajo&) = default;
    TVistaDeTrabajo& operator=(const TVistaDeTrabajo&) = default;
};

} // namespace tarvex::trabajo
