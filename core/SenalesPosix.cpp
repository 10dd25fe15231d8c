#include "core/Senales.h"

#include <array>
#include <cstddef>
#include <stdexcept>

namespace tarvex::core {

struct TManejadores::TAnteriores {
    static constexpr std::size_t kMaximo = 4;
    std::array<int, kMaximo> senales{};
    std::array<struct sigaction, kMaximo> acciones{};
    std::size_t cuantos = 0;
};

const std::vector<int>& senalesDeFin() {
    static const std::vector<int> kSenales{SIGINT, SIGTERM, SIGHUP};
    return kSenales;
}

void ponerManejador(int senal, void (*manejador)(int)) {
    struct sigaction accion {};
    accion.sa_handler = manejador;
    sigemptyset(&accion.sa_mask);
    ::sigaction(senal, &accion, nullptr);
}

TManejadores::TManejadores() : anteriores_(std::make_unique<TAnteriores>()) {}

TManejadores::~TManejadores() {
    soltar([] {});
}

void TManejadores::poner(int senal, void (*manejador)(int)) {
    TAnteriores& a = *anteriores_;
    if (a.cuantos == TAnteriores::kMaximo) {
        throw std::logic_error("TManejadores holds four signals at most");
    }
    struct sigaction anterior {};
    ::sigaction(senal, nullptr, &anterior);
    if (anterior.sa_handler == SIG_IGN) {
        return;
    }
    a.senales[a.cuantos] = senal;
    a.acciones[a.cuantos] = anterior;
    ++a.cuantos;
    ponerManejador(senal, manejador);
}

void TManejadores::soltar(void (*antes)()) {
    TAnteriores& a = *anteriores_;
    if (a.cuantos == 0) {
        return;
    }
    sigset_t todas{};
    sigset_t mascara{};
    sigemptyset(&todas);
    for (std::size_t i = 0; i < a.cuantos; ++i) {
        sigaddset(&todas, a.senales[i]);
    }
    ::sigprocmask(SIG_BLOCK, &todas, &mascara);
    antes();
    for (std::size_t i = 0; i < a.cuantos; ++i) {
        ::sigaction(a.senales[i], &a.acciones[i], nullptr);
    }
    a.cuantos = 0;
    ::sigprocmask(SIG_SETMASK, &mascara, nullptr);
}

} // namespace tarvex::core
