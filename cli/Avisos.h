// How tarvex-cli tells what went wrong, as Unix tools do: one line on
// standard error, naming first what it is about.
#pragma once

#include "cli/Clave.h"
#include "core/Mensajes.h"

#include <stdexcept>
#include <string>

namespace tarvex::cli {

// A failure about one thing (a file, standard input or output).
struct EFalloSobre : std::runtime_error {
    EFalloSobre(std::string que, const std::string& mensaje, bool enCodigo)
        : std::runtime_error(mensaje), sobre(std::move(que)), enPaginaDeCodigos(enCodigo) {}
    std::string sobre;
    // The window's messages are in the code page; the tool's own are not.
    bool enPaginaDeCodigos;
};

// Runs `paso`, naming `que` in whatever failure comes out of it but the
// key's, which is about no file.
template <typename Paso> auto sobre(const std::string& que, Paso&& paso) -> decltype(paso()) {
    try {
        return paso();
    } catch (const cipher::EClaveNoNumerica&) {
        throw;
    } catch (const ESinClave& e) {
        throw EFalloSobre(que, e.what(), false);
    } catch (const std::exception& e) {
        throw EFalloSobre(que, core::conPunto(e.what()), true);
    }
}

// "standard input" for "-".
std::string nombreDeEntrada(const std::string& nombre);

// A name as it can be shown on one line of a log, as the window shows it:
// every byte that is no character of the code page's text (a control code,
// a byte that is not UTF-8 where names are) as "?", and quoted when it is
// empty or had such a byte.
std::string mostrable(const std::string& nombre);

// A message in the code page, for the terminal.
std::string local(const std::string& mensaje);

// "tarvex-cli: <mensaje>", the message in the code page.
void decir(const std::string& mensaje);
// "tarvex-cli: <nombre>: <mensaje>".
void decirSobre(const std::string& nombre, const std::string& mensaje, bool enPaginaDeCodigos);

} // namespace tarvex::cli
