#include "trabajo/Ocupacion.h"

#include "memo/Memo.h"
#include "vcl/ErrorBox.h"
#include "vcl/Panel.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressDialog>

#include <stdexcept>

namespace tarvex::trabajo {
namespace {

// From here the status bar tells the work, and from here the progress
// window offers to cancel it.
constexpr qint64 kMostrarMs = 300;
constexpr qint64 kOfrecerCancelarMs = 1000;
// How often the window tells how far the work has gone.
constexpr int kSondeoMs = 15;

QString textoDe(const QString& que, const TProgreso& progreso) {
    const std::optional<int> milesimas = progreso.milesimas();
    return milesimas ? QStringLiteral("%1 %2 %").arg(que).arg(*milesimas / 10) : que;
}

// Whether `control` takes edits, and makes it take them or not.
bool tomaEdiciones(QWidget& control) {
    if (auto* memo = qobject_cast<memo::TMemo*>(&control)) {
        return !memo->isReadOnly();
    }
    if (auto* campo = qobject_cast<QLineEdit*>(&control)) {
        return !campo->isReadOnly();
    }
    return true;
}

void ponerEdiciones(QWidget& control, bool toma) {
    if (auto* memo = qobject_cast<memo::TMemo*>(&control)) {
        memo->setReadOnly(!toma);
    } else if (auto* campo = qobject_cast<QLineEdit*>(&control)) {
        campo->setReadOnly(!toma);
    }
}

} // namespace

TOcupacion::TOcupacion(QWidget& ventana, vcl::TPanel& barra)
    : ventana_(ventana), barra_(barra), entrada_(ventana) {
    sondeo_.setInterval(kSondeoMs);
    connect(&sondeo_, &QTimer::timeout, this, &TOcupacion::sondear);
}

TOcupacion::~TOcupacion() {
    if (trabajo_ && tarea_.cancelable == TCancelable::Si) {
        dejarElTrabajo();
    }
    // Anything else is waited for by the work's own end.
    trabajo_.reset();
    soltarQuietos();
    if (mostrado_) {
        QApplication::restoreOverrideCursor();
    }
}

void TOcupacion::rechazarSiOcupada() const {
    if (ocupada()) {
        // In the code page, as every message the error box shows.
        throw std::runtime_error("Espere a que termine lo que est\xE1 en curso");
    }
}

void TOcupacion::lanzar(TTarea tarea, std::function<void(TProgreso&)> trabajo,
                        std::function<void(const TFinDeTrabajo&)> continuacion) {
    rechazarSiOcupada();
    tarea_ = std::move(tarea);
    continuacion_ = std::move(continuacion);
    for (QWidget* control : tarea_.quietos) {
        quietos_.emplace_back(control, tomaEdiciones(*control));
        ponerEdiciones(*control, false);
    }
    entrada_.retener();
    if (tarea_.cancelable == TCancelable::Si) {
        entrada_.alEscape([this] { cancelar(); });
    } else {
        entrada_.alEscape(nullptr);
    }
    cancelando_ = false;
    reloj_.start();
    sondeo_.start();
    trabajo_ = std::make_unique<TTrabajo>(std::move(trabajo), *this, "alTerminarElTrabajo");
}

void TOcupacion::alTerminarElTrabajo() {
    // Work given up is not told: a call posted just before it was given up
    // finds the cancel under way, which finishes the command instead.
    if (!trabajo_ || cancelando_ || !trabajo_->terminado()) {
        return;
    }
    acabar();
}

void TOcupacion::dejarElTrabajo() {
    trabajo_->progreso().cancelar();
    trabajo_->dejar();
}

void TOcupacion::acabar() {
    trabajo_->esperar();
    terminar(false, trabajo_->fallo());
}

void TOcupacion::cancelar() {
    if (!trabajo_ || tarea_.cancelable != TCancelable::Si || cancelando_) {
        return;
    }
    cancelando_ = true;
    // The work may be stuck in a read that never returns: its end is not
    // waited for. If it has ended already, the call that says so finds
    // the cancel under way.
    dejarElTrabajo();
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (trabajo_ && cancelando_) {
                terminar(true, nullptr);
            }
        },
        Qt::QueuedConnection);
}

void TOcupacion::cerrarAlTerminar() {
    cerrar_ = true;
    cancelar();
}

void TOcupacion::terminarYa() {
    if (!trabajo_) {
        return;
    }
    if (tarea_.cancelable == TCancelable::Si) {
        dejarElTrabajo();
        terminar(true, nullptr);
        return;
    }
    acabar();
}

QWidget* TOcupacion::ventanaDeProgreso() const {
    return progreso_.get();
}

void TOcupacion::sondear() {
    if (!trabajo_ || reloj_.elapsed() < kMostrarMs) {
        return;
    }
    if (!mostrado_) {
        // The arrow stays: the window still takes what is typed ahead.
        QApplication::setOverrideCursor(Qt::BusyCursor);
        mostrado_ = true;
        informe_ = barra_.caption();
    }
    const QString texto = textoDe(tarea_.que, trabajo_->progreso());
    barra_.setCaption(texto);
    if (progreso_) {
        progreso_->setLabelText(texto);
        progreso_->setValue(trabajo_->progreso().milesimas().value_or(0));
    } else if (tarea_.cancelable == TCancelable::Si && reloj_.elapsed() >= kOfrecerCancelarMs) {
        mostrarProgreso();
    }
}

// A window of its own that does not take the focus: what is typed goes on
// to the main window, and only a click, a screen reader's press or Escape
// gives the work up.
void TOcupacion::mostrarProgreso() {
    progreso_ = std::make_unique<QProgressDialog>(tarea_.que, QStringLiteral("Cancelar"), 0, 1000,
                                                  &ventana_);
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
    connect(progreso_.get(), &QProgressDialog::canceled, this, &TOcupacion::cancelar);
    entrada_.ponerAparte(progreso_.get());
    progreso_->show();
}

void TOcupacion::soltarQuietos() {
    for (auto& [control, tomaba] : quietos_) {
        if (control) {
            ponerEdiciones(*control, tomaba);
        }
    }
    quietos_.clear();
}

void TOcupacion::terminar(bool cancelado, std::exception_ptr fallo) {
    cancelando_ = false;
    sondeo_.stop();
    if (progreso_) {
        // Whoever clicked the progress window finds the main one active
        // again, with the focus where it was.
        const bool activa = progreso_->isActiveWindow();
        progreso_->disconnect(this);
        progreso_.reset();
        if (activa) {
            ventana_.activateWindow();
        }
    }
    entrada_.ponerAparte(nullptr);
    if (mostrado_) {
        QApplication::restoreOverrideCursor();
        // The report it had, for the command to keep or replace.
        barra_.setCaption(informe_);
        mostrado_ = false;
    }
    soltarQuietos();
    const std::unique_ptr<TTrabajo> acabado = std::move(trabajo_);
    auto continuacion = std::move(continuacion_);
    continuacion_ = nullptr;
    entrada_.dejarPasar();

    vcl::protegido([&] { continuacion(TFinDeTrabajo(cancelado, std::move(fallo))); })();

    if (cerrar_ && !ocupada()) {
        // What was typed for a window that closes goes with it.
        cerrar_ = false;
        entrada_.olvidar();
        QMetaObject::invokeMethod(&ventana_, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    entrada_.devolver();
}

} // namespace tarvex::trabajo
