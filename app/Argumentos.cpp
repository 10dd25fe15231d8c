/*
 * Turns the command line into either an exit code or a filled TArgumentos. The whole list is
 * parsed first, then questions about the program are answered, and only then are file names
 * collected and the batch options checked against them. The parser works on a list built here, so
 * no application object has to exist yet.
 */
#include "app/Argumentos.h"

#include "core/Idioma.h"
#include "core/Sistema.h"
#include "rtl/Rutas.h"

#include <QCommandLineParser>
#include <QDir>

#include <cstdio>

namespace tarvex::app {
namespace {

// Printed as it stands, so it must end in a line break of its own. A change to the options has to
// be made here, in kAyudaEn and in the parser's list.
constexpr const char* kAyudaEs =
    "uso: tarvex [ARCHIVO...]\n"
    "     tarvex --codificar | --decodificar ARCHIVO...\n\n"
    "Abre la ventana de Tarvex, que codifica y descodifica textos con una clave numérica.\n"
    "Cada ARCHIVO se abre como con «Abrir archivo de texto ASCII»: el primero en esta\n"
    "ventana, cada uno de los demás en una ventana propia.\n\n"
    "  --codificar     pide la clave una vez y deja junto a cada ARCHIVO su resultado\n"
    "                  con .cod añadido, como el menú del gestor de archivos\n"
    "  --decodificar   lo mismo en el otro sentido: carta.txt.cod da carta.txt\n"
    "  --help          esta ayuda\n"
    "  --version       la versión\n";
constexpr const char* kAyudaEn =
    "usage: tarvex [FILE...]\n"
    "       tarvex --codificar | --decodificar FILE...\n\n"
    "Opens the Tarvex window, which encodes and decodes texts with a numeric key.\n"
    "Each FILE opens as with \"Abrir archivo de texto ASCII\": the first in this\n"
    "window, each of the others in a window of its own.\n\n"
    "  --codificar     asks for the key once and leaves beside each FILE its result\n"
    "                  with .cod added, as the file manager's menu does\n"
    "  --decodificar   the same the other way: carta.txt.cod gives carta.txt\n"
    "  --help          this help\n"
    "  --version       the version\n";

} // namespace

// The order of the tests decides mixed command lines: a wrong option wins over everything, then
// help, then version. So "--help --codificar" without files prints the help and gives 0, not the
// complaint about missing files.
std::optional<int> leerArgumentos(int argc, char** argv, TArgumentos& argumentos) {
    QStringList lista;
    for (const std::string& argumento : core::sistema::argumentos(argc, argv)) {
        lista << rtl::rutaDeQt(argumento);
    }
    // parse() only reports a failure and leaves the exit code and the wording to this function,
    // where process() would end the program itself. It takes the first element of the list as the
    // program's name, not as a file.
    QCommandLineParser p;
    const QCommandLineOption ayuda(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption codificar(QStringLiteral("codificar"));
    const QCommandLineOption decodificar(QStringLiteral("decodificar"));
    p.addOptions({ayuda, version, codificar, decodificar});
    const bool espanol = core::enEspanol();
    if (!p.parse(lista)) {
        // Failures write to standard error and give 2; help and version, being asked for, write to
        // standard output and give 0.
        std::fprintf(stderr, "tarvex: %s\n%s", qPrintable(p.errorText()),
                     espanol ? kAyudaEs : kAyudaEn);
        return 2;
    }
    if (p.isSet(ayuda)) {
        std::fputs(espanol ? kAyudaEs : kAyudaEn, stdout);
        return 0;
    }
    if (p.isSet(version)) {
        std::puts("tarvex 1.0");
        return 0;
    }
    for (const QString& archivo : p.positionalArguments()) {
        // Names are resolved against the folder the program was started in: from /tmp, "carta.txt"
        // becomes "/tmp/carta.txt", while an absolute name keeps its folder.
        argumentos.archivos << QDir::current().absoluteFilePath(archivo);
    }
    if (p.isSet(codificar) || p.isSet(decodificar)) {
        if (p.isSet(codificar) && p.isSet(decodificar)) {
            std::fprintf(stderr, "tarvex: --codificar o --decodificar, no los dos\n%s",
                         espanol ? kAyudaEs : kAyudaEn);
            return 2;
        }
        // An empty list is an error only for a batch; without either option it simply opens the
        // window with no file.
        if (argumentos.archivos.isEmpty()) {
            std::fprintf(stderr, "tarvex: faltan los archivos\n%s", espanol ? kAyudaEs : kAyudaEn);
            return 2;
        }
        // Exactly one of the two options is set by now, so testing one settles the direction.
        argumentos.lote =
            p.isSet(codificar) ? lote::TSentido::Codificar : lote::TSentido::Decodificar;
    }
    return std::nullopt;
}

} // namespace tarvex::app
