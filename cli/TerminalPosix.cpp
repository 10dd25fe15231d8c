// The key asked for on the terminal (/dev/tty), with its echo off.
#include "cli/Clave.h"
#include "cli/PrimeraLinea.h"
#include "cli/Terminal.h"
#include "core/Senales.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace tarvex::cli {

const char* const kTerminal = "/dev/tty";

namespace {

// The terminal while the key is asked for, where the signal handlers can
// reach it.
struct TTerminal {
    int tty = -1;
    termios antes{};
    termios sinEco{};
};
TTerminal terminal;

constexpr char kPregunta[] = "Clave: ";

void decirAlTerminal(const char* texto, std::size_t largo) {
    (void)!::write(terminal.tty, texto, largo);
}

// Interrupt, termination, hang-up: echo back on, then end as the signal
// would have ended the program (it is delivered once this returns).
void alTerminar(int senal) {
    ::tcsetattr(terminal.tty, TCSANOW, &terminal.antes);
    decirAlTerminal("\n", 1);
    core::terminarComo(senal);
}

// Stop (Ctrl+Z): echo back on and stop right here; once continued, echo off
// again and the question repeated. A stop that the system refuses (a program
// whose shell has gone) simply goes on.
void alDetener(int) {
    const int errorAntes = errno;
    ::tcsetattr(terminal.tty, TCSANOW, &terminal.antes);
    decirAlTerminal("\n", 1);
    ::signal(SIGTSTP, SIG_DFL);
    sigset_t solo{};
    sigemptyset(&solo);
    sigaddset(&solo, SIGTSTP);
    ::raise(SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &solo, nullptr); // the stop happens here
    ::sigprocmask(SIG_BLOCK, &solo, nullptr);
    core::ponerManejador(SIGTSTP, alDetener);
    ::tcsetattr(terminal.tty, TCSANOW, &terminal.sinEco);
    decirAlTerminal(kPregunta, sizeof kPregunta - 1);
    errno = errorAntes;
}

// Echo off, and the handlers above, for as long as it lives.
class TSinEco {
public:
    explicit TSinEco(int tty) {
        terminal.tty = tty;
        if (::tcgetattr(tty, &terminal.antes) != 0) {
            return;
        }
        terminal.sinEco = terminal.antes;
        terminal.sinEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        for (const int senal : core::senalesDeFin()) {
            manejadores_.poner(senal, alTerminar);
        }
        manejadores_.poner(SIGTSTP, alDetener);
        activo_ = true;
        ::tcsetattr(tty, TCSAFLUSH, &terminal.sinEco);
    }
    ~TSinEco() {
        if (activo_) {
            manejadores_.soltar([] {
                ::tcsetattr(terminal.tty, TCSAFLUSH, &terminal.antes);
                decirAlTerminal("\n", 1);
            });
        }
    }
    TSinEco(const TSinEco&) = delete;
    TSinEco& operator=(const TSinEco&) = delete;

private:
    core::TManejadores manejadores_;
    bool activo_ = false;
};

} // namespace

TClave claveDeTerminal() {
    const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (tty < 0) {
        throw ESinClave("no hay clave: no hay terminal donde pedirla; use --key-file o --key-env");
    }
    struct TCerrar {
        int d;
        ~TCerrar() { ::close(d); }
    } cerrar{tty};
    terminal.tty = tty;
    decirAlTerminal(kPregunta, sizeof kPregunta - 1);
    const TSinEco sinEco(tty);
    return primeraLineaDe(tty);
}

bool errorEsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

std::optional<bool> preguntarEnTerminal(const std::string& pregunta) {
    const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (tty < 0) {
        return std::nullopt;
    }
    struct TCerrar {
        int d;
        ~TCerrar() { ::close(d); }
    } cerrar{tty};
    terminal.tty = tty;
    decirAlTerminal(pregunta.data(), pregunta.size());
    const TClave respuesta = primeraLineaDe(tty);
    const char primera = respuesta.texto().empty() ? '\0' : respuesta.texto().front();
    return primera == 's' || primera == 'S' || primera == 'y' || primera == 'Y';
}

} // namespace tarvex::cli
