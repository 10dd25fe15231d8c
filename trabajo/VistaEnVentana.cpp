#include "trabajo/VistaEnVentana.h"

#include "vcl/Panel.h"

#include <QApplication>
#include <QProgressDialog>

#include <optional>
#include <utility>

namespace tarvex::trabajo {
namespace {

QString textoDe(const QString& que, const TProgreso& progreso) {
    const std::optional<int> milesimas = progreso.milesimas();
    return milesimas ? QStringLiteral("%1 %2 %").arg(que).arg(*milesimas / 10) : que;
}

} // namespace

TVistaEnVentana::TVistaEnVentana(QWidget& ventana, vcl::TPanel& barra,
                                 std::function<void()> cancelar)
    : ventana_(ventana), barra_(barra), cancelar_(std::move(cancelar)) {}

TVistaEnVentana::~TVistaEnVentana() {
    progreso_.reset();
    if (mostrado_) {
        QApplication::restoreOverrideCursor();
    }
}

void TVistaEnVentana::mostrar(const QString& que, const TProgreso& progreso, bool ofrecerCancelar) {
    if (!mostrado_) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        mostrado_ = true;
        informe_ = barra_.caption();
    }
    const QString texto = textoDe(que, progreso);
    barra_.setCaption(texto);
    if (progreso_) {
        progreso_->setLabelText(texto);
        progreso_->setValue(progreso.milesimas().value_or(0));
    } else if (ofrecerCancelar) {
        mostrarProgreso(que);
    }
}

// A window of its own that does not take the focus: what is typed goes on
// to the main window, and only a click, a screen reader's press or Escape
// gives the work up.
void TVistaEnVentana::mostrarProgreso(const QString& que) {
    progreso_ =
        std::make_unique<QProgressDialog>(que, QStringLiteral("Cancelar"), 0, 1000, &ventana_);
    progreso_->setObjectName(QStringLiteral("Progreso"));
    progreso_->setWindowTitle(QCoreApplication::applicationName());
    progreso_->setWindowModality(Qt::NonModal);
    // Never the active window, whatever the window manager would do: a
    // click still reaches its button, and keys stay with the main window.
    progreso_->setAttribute(Qt::WA_ShowWithoutActivating);
    progreso_->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    progreso_->setAutoReset(false);
    progreso_->setAutoClose(false);
    progreso_->setMinimumDuration(0);
    alCancelar_ = QObject::connect(progreso_.get(), &QProgressDialog::canceled, progreso_.get(),
                                   [this] { cancelar_(); });
    progreso_->show();
}

void TVistaEnVentana::quitar() {
    if (progreso_) {
        // Whoever clicked the progress window finds the main one active
        // again, with the focus where it was.
        const bool activa = progreso_->isActiveWindow();
        QObject::disconnect(alCancelar_);
        progreso_.reset();
        if (activa) {
            ventana_.activateWindow();
        }
    }
    if (mostrado_) {
        QApplication::restoreOverrideCursor();
        // The report it had, for the command to keep or replace.
        barra_.setCaption(informe_);
        mostrado_ = false;
    }
}

QWidget* TVistaEnVentana::ventanaDeProgreso() const {
    return progreso_.get();
}

} // namespace tarvex::trabajo
