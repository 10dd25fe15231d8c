#include "trabajo/Ocupacion.h"

#include "vcl/ErrorBox.h"

#include <QWidget>

#include <stdexcept>

namespace tarvex::trabajo {
namespace {

// From here the user is told of the work, and from here offered to give
// it up.
constexpr qint64 kMostrarMs = 300;
constexpr qint64 kOfrecerCancelarMs = 1000;
// How often the busy state looks at how far the work has gone.
constexpr int kSondeoMs = 15;

} // namespace

TOcupacion::TOcupacion(QWidget& ventana) : ventana_(ventana), entrada_(ventana) {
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
    for (vcl::TQuieto* control : tarea_.quietos) {
        quietos_.emplace_back(control, control->tomaEdiciones());
        control->tomarEdiciones(false);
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
    return vista_ ? vista_->ventanaDeProgreso() : nullptr;
}

void TOcupacion::sondear() {
    if (!trabajo_ || !vista_ || reloj_.elapsed() < kMostrarMs) {
        return;
    }
    vista_->mostrar(tarea_.que, trabajo_->progreso(),
                    tarea_.cancelable == TCancelable::Si && reloj_.elapsed() >= kOfrecerCancelarMs);
    entrada_.ponerAparte(vista_->ventanaDeProgreso());
}

void TOcupacion::soltarQuietos() {
    for (auto& [control, tomaba] : quietos_) {
        control->tomarEdiciones(tomaba);
    }
    quietos_.clear();
}

void TOcupacion::terminar(bool cancelado, std::exception_ptr fallo) {
    cancelando_ = false;
    sondeo_.stop();
    if (vista_) {
        vista_->quitar();
    }
    entrada_.ponerAparte(nullptr);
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
