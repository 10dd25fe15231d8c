// Work that lasts, as the main window shows it: the status bar tells what
// is being done and how far it has gone, the cursor is busy (the arrow
// stays: the window still takes what is typed ahead), and work that may be
// given up offers "Cancelar" in a window of its own. What the status bar
// said before comes back at the end.
#pragma once

#include "trabajo/VistaDeTrabajo.h"

#include <QMetaObject>
#include <QString>

#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace tarvex::vcl {
class TPanel;
}

namespace tarvex::trabajo {

class TVistaEnVentana : public TVistaDeTrabajo {
public:
    // In `ventana` and its status bar `barra`; "Cancelar" calls `cancelar`.
    TVistaEnVentana(QWidget& ventana, vcl::TPanel& barra, std::function<void()> cancelar);
    ~TVistaEnVentana() override;
    TVistaEnVentana(const TVistaEnVentana&) = delete;
    TVistaEnVentana& operator=(const TVistaEnVentana&) = delete;

    void mostrar(const QString& que, const TProgreso& progreso, bool ofrecerCancelar) override;
    void quitar() override;
    QWidget* ventanaDeProgreso() const override;

private:
    void mostrarProgreso(const QString& que);

    QWidget& ventana_;
    vcl::TPanel& barra_;
    std::function<void()> cancelar_;
    bool mostrado_ = false;
    // What the status bar said before it told the work.
    QString informe_;
    std::unique_ptr<QProgressDialog> progreso_;
    QMetaObject::Connection alCancelar_;
};

} // namespace tarvex::trabajo
