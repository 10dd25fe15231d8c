// Where the command-line tool takes the key from. Never from the command
// line itself, where other users of the machine can read it.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace tarvex::cli {

// A key that could not be had; the message says why.
class ESinClave : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The first line of `archivo` ("-": standard input), without its line end.
std::string claveDeArchivo(const std::string& archivo);
// The value of the environment variable `variable`, which is then removed
// from the environment.
std::string claveDeEntorno(const std::string& variable);
// Asked for on the terminal, without echo.
std::string claveDeTerminal();

} // namespace tarvex::cli
