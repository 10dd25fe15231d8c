// Where the command-line tool takes the key from. Never from the command
// line itself, where other users of the machine can read it.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace tarvex::cli {

// A key that could not be had; the message says why, never what the key is.
class ESinClave : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// No key is longer than this; a longer first line (or /dev/zero) is refused.
inline constexpr std::size_t kLargoMaximoDeClave = std::size_t{1} << 20;

// The key's bytes, wiped from memory when it goes.
class TClave {
public:
    TClave() = default;
    explicit TClave(std::string texto) : texto_(std::move(texto)) {}
    ~TClave();
    TClave(TClave&& otra) noexcept;
    TClave& operator=(TClave&&) = delete;
    TClave(const TClave&) = delete;
    TClave& operator=(const TClave&) = delete;

    const std::string& texto() const { return texto_; }

private:
    std::string texto_;
};

// The first line of `archivo` ("-": standard input), without its line end.
TClave claveDeArchivo(const std::string& archivo);
// The value of the environment variable `variable`. It is then removed from
// the environment, and its bytes wiped where the system keeps the
// environment the program was started with (what /proc/PID/environ shows).
TClave claveDeEntorno(const std::string& variable);
// Asked for on the terminal, without echo. Echo comes back whatever ends the
// question: Enter, or a signal that ends or stops the program; after a stop
// the question goes on without echo again.
TClave claveDeTerminal();
// What messages about that question name: the terminal's device on POSIX
// ("/dev/tty"), the console's on Windows ("CONIN$").
extern const char* const kTerminal;

// "la clave tiene un carácter que no es una cifra en la posición N", in the
// code page: where the key fails, without showing any of it.
std::string mensajeDeClaveNoNumerica(std::size_t posicion);

} // namespace tarvex::cli
