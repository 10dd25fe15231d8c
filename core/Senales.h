// Signal handlers that a program puts in while it holds
// something to give back (the terminal's echo, a half-written file), and
// takes out again afterwards. SenalesPosix.cpp and SenalesWindows.cpp give
// them for each system.
#pragma once

#include <csignal>
#include <memory>
#include <vector>

namespace tarvex::core {

// The signals that end the program when someone asks it to stop: interrupt
// and termination everywhere, hang-up on POSIX, Ctrl+Break on Windows.
const std::vector<int>& senalesDeFin();

// Puts in `manejador` for `senal`, without flags: a blocking call it
// interrupts returns EINTR.
void ponerManejador(int senal, void (*manejador)(int));

// From inside a handler: ends the program as `senal` would have ended it.
// The signal is sent again with its default action and is delivered once
// the handler returns.
void terminarComo(int senal);

class TManejadores {
public:
    TManejadores();
    ~TManejadores();
    TManejadores(const TManejadores&) = delete;
    TManejadores& operator=(const TManejadores&) = delete;

    // Puts in `manejador` for `senal`, unless the program was started
    // ignoring it: that stays ignored.
    void poner(int senal, void (*manejador)(int));

    // Puts back what each signal had before. The signals are held meanwhile,
    // where the system can hold them, and `antes` runs first while they are,
    // so that none comes between what it undoes and the handlers going; one
    // that came is then handled as the program was started to handle it.
    void soltar(void (*antes)());

private:
    struct TAnteriores; // what each signal had before, as the system keeps it
    std::unique_ptr<TAnteriores> anteriores_;
};

} // namespace tarvex::core
