// What tarvex-cli is asked to do, read from its command line.
#pragma once

#include "cipher/Traductor.h"
#include "cli/Clave.h"

#include <QStringList>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvex::cli {

struct TOpciones {
    bool ayuda = false;
    bool version = false;
    bool lf = false;
    cipher::TModo modo = cipher::TModo::moResta;
    std::optional<std::string> archivoDeClave;
    std::optional<std::string> variableDeClave;
    std::string salida = "-";
    // The inputs, as bytes of their names; "-" is standard input.
    std::vector<std::string> entradas{"-"};
    // Each result beside its source (with two or more inputs, always).
    bool alLado = false;
    // A result that is there already is replaced without asking.
    bool reemplazar = false;
};

// A command line that asks for what cannot be done.
struct EUso : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws EUso.
TOpciones leerOpciones(const QStringList& argumentos);

// The usage line and the help in the user's language, as the manual page.
const char* uso();
const char* ayuda();

// The key from where the options say: a file, the environment, or the
// terminal. Throws what the key's reading throws, naming the file.
TClave leerClave(const TOpciones& o);

} // namespace tarvex::cli
