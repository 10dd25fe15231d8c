/*
 * Puts handlers in with `sigaction`, keeping what each signal had before, and gives that back in
 * `soltar`, which the destructor also calls. Giving back empties the store, so a second `soltar`
 * returns at once without running its `antes`.
 */
#include "core/Senales.h"
#include "core/SenalesGuardadas.h"

namespace tarvex::core {

struct TManejadores::TAnteriores : detail::TSenalesGuardadas<struct sigaction> {};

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
    // Checked before anything changes: when the store is full this throws and the signal keeps its
    // handling.
    anteriores_->comprobarSitio();
    struct sigaction anterior {};
    ::sigaction(senal, nullptr, &anterior);
    if (anterior.sa_handler == SIG_IGN) {
        return;
    }
    // Recorded before the handler goes in, so that a signal arriving straight away already has its
    // record.
    anteriores_->guardar(senal, anterior);
    ponerManejador(senal, manejador);
}

void TManejadores::soltar(void (*antes)()) {
    TAnteriores& a = *anteriores_;
    if (a.vacia()) {
        return;
    }
    sigset_t todas{};
    // Holds the caller's own mask, so that signals blocked before this call stay blocked after it.
    sigset_t mascara{};
    sigemptyset(&todas);
    a.paraCada([&](int senal) { sigaddset(&todas, senal); });
    ::sigprocmask(SIG_BLOCK, &todas, &mascara);
    antes();
    a.devolver(
        [](int senal, const struct sigaction& accion) { ::sigaction(senal, &accion, nullptr); });
    ::sigprocmask(SIG_SETMASK, &mascara, nullptr);
}

} // namespace tarvex::core
