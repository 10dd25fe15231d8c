// Signal handlers that the command-line tool puts in while it holds
// something to give back (the terminal's echo, a half-written file), and
// takes out again afterwards.
#pragma once

#include <array>
#include <csignal>
#include <cstddef>

namespace tarvex::cli {

// Puts in `manejador` for `senal`, without flags: a blocking call it
// interrupts returns EINTR.
void ponerManejador(int senal, void (*manejador)(int));

// From inside a handler: ends the program as `senal` would have ended it.
// The signal is sent again with its default action and is delivered once
// the handler returns.
void terminarComo(int senal);

class TManejadores {
public:
    TManejadores() = default;
    ~TManejadores() {
        Soltar([] {});
    }
    TManejadores(const TManejadores&) = delete;
    TManejadores& operator=(const TManejadores&) = delete;

    // Puts in `manejador` for `senal`, unless the program was started
    // ignoring it: that stays ignored.
    void Poner(int senal, void (*manejador)(int));

    // Puts back what each signal had before. The signals are held meanwhile,
    // and `antes` runs first while they are, so that none comes between
    // what it undoes and the handlers going; one that came is then handled
    // as the program was started to handle it.
    template <typename Antes> void Soltar(Antes&& antes) {
        if (cuantos_ == 0) {
            return;
        }
        sigset_t todas{};
        sigset_t mascara{};
        sigemptyset(&todas);
        for (std::size_t i = 0; i < cuantos_; ++i) {
            sigaddset(&todas, senales_[i]);
        }
        ::sigprocmask(SIG_BLOCK, &todas, &mascara);
        antes();
        devolver();
        ::sigprocmask(SIG_SETMASK, &mascara, nullptr);
    }

private:
    void devolver();

    static constexpr std::size_t kMaximo = 4;
    std::array<int, kMaximo> senales_{};
    std::array<struct sigaction, kMaximo> anteriores_{};
    std::size_t cuantos_ = 0;
};

} // namespace tarvex::cli
