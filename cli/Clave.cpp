#include "Clave.h"

#include "EntradaSalida.h"
#include "Secreto.h"
#include "Senales.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace tarvex::cli {

TClave::~TClave() {
    borrarMemoria(texto_);
}

TClave::TClave(TClave&& otra) noexcept : texto_(std::move(otra.texto_)) {
    borrarMemoria(otra.texto_);
}

namespace {

// Wipes a string that may hold part of a key when it goes, however that is.
struct TBorrarAlSalir {
    std::string& texto;
    ~TBorrarAlSalir() { borrarMemoria(texto); }
};

// Reads through `leer` up to the first LF; a CR before it goes too. Room for
// the longest key is taken at once, so that the line never moves and leaves
// a copy behind.
template <typename Leer> TClave primeraLinea(Leer&& leer) {
    std::array<char, 4096> trozo{};
    std::string linea;
    TBorrarAlSalir borrarLinea{linea};
    linea.reserve(kLargoMaximoDeClave + trozo.size());
    for (;;) {
        const std::size_t n = leer(trozo.data(), trozo.size());
        const char* fin = static_cast<const char*>(std::memchr(trozo.data(), '\n', n));
        linea.append(trozo.data(),
                     fin != nullptr ? static_cast<std::size_t>(fin - trozo.data()) : n);
        borrarMemoria(trozo.data(), n);
        if (linea.size() > kLargoMaximoDeClave) {
            throw ESinClave("la clave pasa de 1 MiB, el largo máximo");
        }
        if (fin != nullptr || n == 0) {
            break;
        }
    }
    if (!linea.empty() && linea.back() == '\r') {
        linea.pop_back();
    }
    return TClave(std::move(linea));
}

TClave primeraLineaDe(int descriptor) {
    return primeraLinea([descriptor](char* destino, std::size_t cuanto) {
        return core::LeerDe(descriptor, destino, cuanto);
    });
}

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
    terminarComo(senal);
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
    ponerManejador(SIGTSTP, alDetener);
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
        for (const int senal : {SIGINT, SIGTERM, SIGHUP}) {
            manejadores_.Poner(senal, alTerminar);
        }
        manejadores_.Poner(SIGTSTP, alDetener);
        activo_ = true;
        ::tcsetattr(tty, TCSAFLUSH, &terminal.sinEco);
    }
    ~TSinEco() {
        if (activo_) {
            manejadores_.Soltar([] {
                ::tcsetattr(terminal.tty, TCSAFLUSH, &terminal.antes);
                decirAlTerminal("\n", 1);
            });
        }
    }
    TSinEco(const TSinEco&) = delete;
    TSinEco& operator=(const TSinEco&) = delete;

private:
    TManejadores manejadores_;
    bool activo_ = false;
};

} // namespace

TClave claveDeArchivo(const std::string& archivo) {
    if (archivo == "-") {
        return primeraLineaDe(STDIN_FILENO);
    }
    core::TArchivoDeTexto abierto(archivo);
    return primeraLinea(
        [&abierto](char* destino, std::size_t cuanto) { return abierto.Leer(destino, cuanto); });
}

TClave claveDeEntorno(const std::string& variable) {
    char* valor = std::getenv(variable.c_str());
    if (valor == nullptr) {
        throw ESinClave("la variable de entorno " + variable + " no existe");
    }
    TClave clave{std::string(valor)};
    // getenv points into the block the program was started with as long as
    // nothing has set the variable since, and that block is what other
    // processes read.
    borrarMemoria(valor, std::strlen(valor));
    ::unsetenv(variable.c_str());
    return clave;
}

TClave claveDeTerminal() {
    const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (tty < 0) {
        throw ESinClave("no hay clave: no hay terminal donde pedirla; use --key-file o --key-env");
    }
    struct Cerrar {
        int d;
        ~Cerrar() { ::close(d); }
    } cerrar{tty};
    terminal.tty = tty;
    decirAlTerminal(kPregunta, sizeof kPregunta - 1);
    const TSinEco sinEco(tty);
    return primeraLineaDe(tty);
}

std::string mensajeDeClaveNoNumerica(std::size_t posicion) {
    return "la clave tiene un car\xE1"
           "cter que no es una cifra en la posici\xF3n " +
           std::to_string(posicion);
}

} // namespace tarvex::cli
