/*
 * Runs a function on a thread of its own and leaves its outcome in a state that the thread and the
 * TTrabajo hold jointly, so a detached thread still has what it writes to. The end is recorded and
 * posted under one lock, so once callar returns no further call is posted. After that the thread
 * is joined by the destructor or let go by dejar.
 */
#include "trabajo/Trabajo.h"

#include <algorithm>
#include <utility>

namespace tarvex::trabajo {

std::optional<int> TProgreso::milesimas() const noexcept {
    // Read once, since the work may change it between the test for zero and the division. A count
    // past the total is clamped: 250 of 200 gives 1000.
    const std::size_t total = total_;
    if (total == 0) {
        return std::nullopt;
    }
    const std::size_t hecho = std::min<std::size_t>(hecho_, total);
    return static_cast<int>(static_cast<double>(hecho) * 1000.0 / static_cast<double>(total));
}

TTrabajo::TTrabajo(std::function<void(TProgreso&)> trabajo, QObject& receptor, const char* metodo)
    : estado_(std::make_shared<TEstado>()) {
    estado_->trabajo = std::move(trabajo);
    estado_->receptor = &receptor;
    estado_->metodo = metodo;
    hilo_ = std::thread([estado = estado_] {
        std::exception_ptr fallo;
        // An exception that left the thread's function would end the program, so it is kept for
        // fallo().
        try {
            estado->trabajo(estado->progreso);
        } catch (...) {
            fallo = std::current_exception();
        }
        const std::lock_guard<std::mutex> bloqueo(estado->cerrojo);
        estado->terminado = true;
        estado->fallo = fallo;
        // Posted under the lock, so that the receptor cannot go meanwhile;
        // a call posted to an object that then goes is dropped with it.
        if (estado->receptor != nullptr) {
            QMetaObject::invokeMethod(estado->receptor, estado->metodo, Qt::QueuedConnection);
        }
    });
}

TTrabajo::~TTrabajo() {
    // Not joinable after esperar or dejar, and then there is nothing left to silence or join.
    if (hilo_.joinable()) {
        callar();
        hilo_.join();
    }
}

void TTrabajo::callar() {
    const std::lock_guard<std::mutex> bloqueo(estado_->cerrojo);
    estado_->receptor = nullptr;
}

bool TTrabajo::terminado() const {
    const std::lock_guard<std::mutex> bloqueo(estado_->cerrojo);
    return estado_->terminado;
}

std::exception_ptr TTrabajo::fallo() const {
    const std::lock_guard<std::mutex> bloqueo(estado_->cerrojo);
    return estado_->fallo;
}

void TTrabajo::esperar() {
    if (hilo_.joinable()) {
        hilo_.join();
    }
}

void TTrabajo::dejar() {
    callar();
    // It holds all it uses, and ends when it ends.
    if (hilo_.joinable()) {
        hilo_.detach();
    }
}

} // namespace tarvex::trabajo
