#include "Senales.h"

#include <stdexcept>

namespace tarvex::cli {

void ponerManejador(int senal, void (*manejador)(int)) {
    struct sigaction accion {};
    accion.sa_handler = manejador;
    sigemptyset(&accion.sa_mask);
    ::sigaction(senal, &accion, nullptr);
}

void terminarComo(int senal) {
    ::signal(senal, SIG_DFL);
    ::raise(senal);
}

void TManejadores::Poner(int senal, void (*manejador)(int)) {
    if (cuantos_ == kMaximo) {
        throw std::logic_error("TManejadores holds four signals at most");
    }
    struct sigaction anterior {};
    ::sigaction(senal, nullptr, &anterior);
    if (anterior.sa_handler == SIG_IGN) {
        return;
    }
    senales_[cuantos_] = senal;
    anteriores_[cuantos_] = anterior;
    ++cuantos_;
    ponerManejador(senal, manejador);
}

void TManejadores::devolver() {
    for (std::size_t i = 0; i < cuantos_; ++i) {
        ::sigaction(senales_[i], &anteriores_[i], nullptr);
    }
    cuantos_ = 0;
}

} // namespace tarvex::cli
