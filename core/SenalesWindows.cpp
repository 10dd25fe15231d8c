#include "core/Senales.h"
#include "core/SenalesGuardadas.h"

namespace tarvex::core {

// The C library turns Ctrl+C and Ctrl+Break into SIGINT and SIGBREAK, on a
// thread of their own; it has no way to hold a signal back, so `soltar`
// simply runs `antes` first.
using TManejador = void (*)(int);
struct TManejadores::TAnteriores : detail::TSenalesGuardadas<TManejador> {};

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
    anteriores_->comprobarSitio();
    const TManejador anterior = ::signal(senal, manejador);
    if (anterior == SIG_IGN) {
        ::signal(senal, SIG_IGN);
        return;
    }
    anteriores_->guardar(senal, anterior);
}

void TManejadores::soltar(void (*antes)()) {
    TAnteriores& a = *anteriores_;
    if (a.vacia()) {
        return;
    }
    antes();
    a.devolver([](int senal, TManejador manejador) { ::signal(senal, manejador); });
}

} // namespace tarvex::core
