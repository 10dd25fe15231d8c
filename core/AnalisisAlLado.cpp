/*
 * A worker thread analyses a buffer while the caller fills it. The lock guards the newest pointer,
 * length and stop flag; analisis_ is used outside it, by the worker until detener joins it and by
 * the caller afterwards.
 */
#include "core/AnalisisAlLado.h"

namespace tarvex::core {

// hilo_ is declared last, so the thread starts with the other members ready.
TAnalisisAlLado::TAnalisisAlLado(std::size_t previsto)
    : analisis_(previsto), hilo_([this] { seguir(); }) {}

TAnalisisAlLado::~TAnalisisAlLado() {
    detener();
}

// The thread: the newest piece there is, looked at outside the lock, until
// it is told to stop; what it was looking at then it finishes first.
void TAnalisisAlLado::seguir() {
    std::size_t visto = 0;
    std::unique_lock lock(cerrojo_);
    for (;;) {
        // Pieces can merge: if lengths 100 and then 200 arrive during one look, the next goes
        // straight to 200.
        aviso_.wait(lock, [&] { return parar_ || leidos_ > visto; });
        // Stopping wins over an unseen piece, which terminar then covers.
        if (parar_) {
            return;
        }
        const char* texto = texto_;
        const std::size_t leidos = leidos_;
        lock.unlock();
        try {
            analisis_.agregar(texto, leidos);
        } catch (...) {
            lock.lock();
            error_ = std::current_exception();
            return;
        }
        visto = leidos;
        lock.lock();
    }
}

void TAnalisisAlLado::agregar(const char* texto, std::size_t leidos) {
    if (solo_) {
        analisis_.agregar(texto, leidos);
        return;
    }
    {
        const std::lock_guard lock(cerrojo_);
        texto_ = texto;
        leidos_ = leidos;
    }
    aviso_.notify_one();
}

void TAnalisisAlLado::detener() {
    // A second call, such as the destructor's after terminar, must not join again.
    if (solo_) {
        return;
    }
    {
        const std::lock_guard lock(cerrojo_);
        parar_ = true;
    }
    aviso_.notify_one();
    hilo_.join();
    solo_ = true;
}

THechos TAnalisisAlLado::terminar(const char* texto, std::size_t total) {
    detener();
    if (error_) {
        std::rethrow_exception(error_);
    }
    return analisis_.terminar(texto, total);
}

} // namespace tarvex::core
