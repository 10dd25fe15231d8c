#include "core/Senales.h"

#include <array>
#include <cstddef>
#include <stdexcept>

namespace tarvex::core {

// The C library turns Ctrl+C and Ctrl+Break into SIGINT and SIGBREAK, on a
// thread of their own; it has no way to hold a signal back, so `soltar`
// simply runs `antes` first.
struct TManejadores::TAnteriores {
    static constexpr std::size_t kMaximo = 4;
    std::array<int, kMaximo> senales{};
    std::array<void (*)(int), kMaximo> manejadores{};
    std::size_t cuantos = 0;
};

const std::vector<int>& senalesDeFin() {
    static const std::vector<int> kSenales{SIGINT, SIGTERM, SIGBREAK};
    return kSenales;
}

void ponerManejador(int senal, void (*manejador)(int)) {
    ::signal(senal, manejador);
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
    void (*anterior)(int) = ::signal(senal, manejador);
    if (anterior == SIG_IGN) {
        ::signal(senal, SIG_IGN);
        return;
    }
    a.senales[a.cuantos] = senal;
    a.manejadores[a.cuantos] = anterior;
    ++a.cuantos;
}

void TManejadores::soltar(void (*antes)()) {
    TAnteriores& a = *anteriores_;
    if (a.cuantos == 0) {
        return;
    }
    antes();
    for (std::size_t i = 0; i < a.cuantos; ++i) {
        ::signal(a.senales[i], a.manejadores[i]);
    }
    a.cuantos = 0;
}

} // namespace tarvex::core
