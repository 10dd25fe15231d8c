/*
 * Fetches a key as one string from a file or standard input, an environment variable, or the
 * terminal. The file and terminal ways both end in primeraLinea; small local structs close the
 * descriptor, and put the terminal's settings back, on return and on exception alike.
 */
#include "Clave.h"

#include "EntradaSalida.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace tarvex::cli {
namespace {

// Reads up to the first LF; a CR before it goes too.
std::string primeraLinea(int descriptor) {
    std::string linea;
    char c = 0;
    // One byte per read leaves whatever follows the LF unread in the descriptor.
    while (plataforma::LeerDe(descriptor, &c, 1) != 0 && c != '\n') {
        linea.push_back(c);
    }
    if (!linea.empty() && linea.back() == '\r') {
        linea.pop_back();
    }
    return linea;
}

} // namespace

std::string claveDeArchivo(const std::string& archivo) {
    if (archivo == "-") {
        return primeraLinea(STDIN_FILENO);
    }
    const int descriptor = ::open(archivo.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        throw plataforma::EInOutError::DelSistema(errno);
    }
    struct Cerrar {
        int d;
        ~Cerrar() { ::close(d); }
    } cerrar{descriptor};
    return primeraLinea(descriptor);
}

std::string claveDeEntorno(const std::string& variable) {
    const char* valor = std::getenv(variable.c_str());
    if (valor == nullptr) {
        throw ESinClave("la variable de entorno " + variable + " no existe");
    }
    // Copied first: getenv points into the environment, which unsetenv changes. A variable set to
    // nothing gives an empty key; only a missing one throws.
    std::string clave(valor);
    ::unsetenv(variable.c_str());
    return clave;
}

std::string claveDeTerminal() {
    // /dev/tty reaches the terminal even when standard input is redirected.
    const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (tty < 0) {
        throw ESinClave("no hay clave: no hay terminal donde pedirla; use --key-file o --key-env");
    }
    struct Restaurar {
        int tty;
        termios antes{};
        bool cambiado = false;
        ~Restaurar() {
            if (cambiado) {
                ::tcsetattr(tty, TCSAFLUSH, &antes);
                (void)!::write(tty, "\n", 1);
            }
            ::close(tty);
        }
    } restaurar{tty};
    static const char pregunta[] = "Clave: ";
    (void)!::write(tty, pregunta, sizeof pregunta - 1);
    if (::tcgetattr(tty, &restaurar.antes) == 0) {
        termios sinEco = restaurar.antes;
        sinEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // True only if the change took, so the destructor puts back nothing but settings really
        // read into antes.
        restaurar.cambiado = ::tcsetattr(tty, TCSAFLUSH, &sinEco) == 0;
    }
    return primeraLinea(tty);
}

} // namespace tarvex::cli
