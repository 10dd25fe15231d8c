/*
 * Turns the command line into a TOpciones and later fetches the key from the place it names.
 * leerOpciones first parses, then copies each value over the defaults, and last checks the
 * combinations, so those checks see the final list of inputs. Whatever cannot be done is thrown as
 * EUso before any key or text is read. The usage and help texts for both languages are here too.
 */
#include "cli/Opciones.h"

#include "cli/Avisos.h"
#include "core/Idioma.h"

#include <QCommandLineParser>
#include <QString>

namespace tarvex::cli {

namespace {

// kUso pairs with kUsage and kAyuda with kHelp, so an option that changes in leerOpciones has to
// change in both languages.
constexpr const char* kUso =
    "uso: tarvex-cli [--mode 1|2] [--key-file ARCHIVO | --key-env VARIABLE] [--lf]\n"
    "                [-o SALIDA] [--] [ENTRADA]\n"
    "     tarvex-cli [--mode 1|2] [--key-file ARCHIVO | --key-env VARIABLE] [--lf]\n"
    "                [--beside] [--replace] [--] ENTRADA...";
// The 1 MiB limit and the default mode are written out in words here, so they do not follow
// kLargoMaximoDeClave or the default in TOpciones.
constexpr const char* kAyuda =
    "Traduce ENTRADA (o la entrada estándar) con la clave, como la ventana de Tarvex,\n"
    "y escribe en SALIDA (o la salida estándar) lo que la ventana guardaría como .cod.\n"
    "Con dos entradas o más (o con --beside), cada resultado va junto a su entrada:\n"
    "con --mode 1, carta.txt da carta.txt.cod; con --mode 2, carta.txt.cod da carta.txt\n"
    "y un nombre sin .cod recibe .txt. La clave se pide una sola vez.\n\n"
    "  --mode 1|2           1 empieza restando (por defecto), 2 sumando\n"
    "  --key-file ARCHIVO   la clave es la primera línea de ARCHIVO ('-': entrada estándar)\n"
    "  --key-env VARIABLE   la clave está en la variable de entorno VARIABLE\n"
    "  --lf                 cada línea acaba en LF, como en Unix, y no en CR LF\n"
    "  -o SALIDA            el archivo de salida: un archivo normal se reemplaza entero o\n"
    "                       no se toca; una FIFO o un dispositivo se escribe directamente\n"
    "  --beside             el resultado junto a la entrada, también con una sola\n"
    "  --replace            reemplaza los resultados que ya existen; sin él, en una\n"
    "                       terminal se pregunta una vez, y si no, se dejan como están\n"
    "  --help, --version\n\n"
    "Sin --key-file ni --key-env, la clave se pide en la terminal, sin eco.\n"
    "La clave tiene como mucho 1 MiB. Estado de salida: 0 bien (todos los archivos),\n"
    "1 error (algún archivo), 2 error de uso.\n";
constexpr const char* kUsage =
    "usage: tarvex-cli [--mode 1|2] [--key-file FILE | --key-env VARIABLE] [--lf]\n"
    "                  [-o OUTPUT] [--] [INPUT]\n"
    "       tarvex-cli [--mode 1|2] [--key-file FILE | --key-env VARIABLE] [--lf]\n"
    "                  [--beside] [--replace] [--] INPUT...";
constexpr const char* kHelp =
    "Translates INPUT (or standard input) with the key, as the Tarvex window does,\n"
    "and writes to OUTPUT (or standard output) what the window would save as .cod.\n"
    "With two inputs or more (or with --beside), each result goes beside its input:\n"
    "with --mode 1, carta.txt gives carta.txt.cod; with --mode 2, carta.txt.cod gives\n"
    "carta.txt, and a name without .cod gets .txt. The key is asked for once.\n\n"
    "  --mode 1|2           1 starts by subtracting (the default), 2 by adding\n"
    "  --key-file FILE      the key is the first line of FILE ('-': standard input)\n"
    "  --key-env VARIABLE   the key is in the environment variable VARIABLE\n"
    "  --lf                 every line ends in LF, as on Unix, not in CR LF\n"
    "  -o OUTPUT            the output file: a regular file is replaced whole or not\n"
    "                       at all; a FIFO or a device is written directly\n"
    "  --beside             the result beside the input, with a single one too\n"
    "  --replace            replaces results that are there already; without it, on a\n"
    "                       terminal you are asked once, and otherwise they are kept\n"
    "  --help, --version\n\n"
    "Without --key-file or --key-env, the key is asked for on the terminal, unechoed.\n"
    "The key is at most 1 MiB. Exit status: 0 fine (every file), 1 error (some file),\n"
    "2 usage error.\n";

// The arguments are taken as Latin-1 only to get through the parser: that
// maps every byte to one character and back, so a file name of any bytes
// comes out exactly as it was given.
std::string bytesDe(const QString& argumento) {
    return argumento.toLatin1().toStdString();
}

} // namespace

// The language is looked up at each call. The text returned is a literal, so the caller has
// nothing to free.
const char* uso() {
    return core::enEspanol() ? kUso : kUsage;
}

const char* ayuda() {
    return core::enEspanol() ? kAyuda : kHelp;
}

TOpciones leerOpciones(const QStringList& argumentos) {
    QCommandLineParser p;
    // The third argument, the value's name, is what makes an option take a value; the options
    // without one are plain switches.
    const QCommandLineOption modo(QStringLiteral("mode"), {}, QStringLiteral("1|2"));
    const QCommandLineOption archivoDeClave(QStringLiteral("key-file"), {},
                                            QStringLiteral("ARCHIVO"));
    const QCommandLineOption variableDeClave(QStringLiteral("key-env"), {},
                                             QStringLiteral("VARIABLE"));
    const QCommandLineOption salida(QStringLiteral("o"), {}, QStringLiteral("SALIDA"));
    const QCommandLineOption opcionAyuda(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption opcionVersion(QStringLiteral("version"));
    const QCommandLineOption opcionLf(QStringLiteral("lf"));
    const QCommandLineOption opcionAlLado(QStringLiteral("beside"));
    const QCommandLineOption opcionReemplazar(QStringLiteral("replace"));
    p.addOptions({modo, archivoDeClave, variableDeClave, salida, opcionAyuda, opcionVersion,
                  opcionLf, opcionAlLado, opcionReemplazar});
    // parse() returns false on an error where process() would print and exit by itself, so the
    // failure can leave as EUso. The list must begin with the program's name, which the parser
    // skips.
    if (!p.parse(argumentos)) {
        throw EUso(bytesDe(p.errorText()));
    }
    // value() gives the last of repeated values, so without this check "-o a -o b" would quietly
    // drop a. Only the options with a value are checked; repeating a switch changes nothing.
    for (const QCommandLineOption* o : {&modo, &archivoDeClave, &variableDeClave, &salida}) {
        if (p.values(*o).size() > 1) {
            throw EUso((o == &salida ? "-" : "--") + bytesDe(o->names().constFirst()) +
                       " va una sola vez");
        }
    }

    TOpciones o;
    // Help and version are only noted here. The checks below still run, so a wrong combination
    // throws even beside --help.
    o.ayuda = p.isSet(opcionAyuda);
    o.version = p.isSet(opcionVersion);
    o.lf = p.isSet(opcionLf);
    o.reemplazar = p.isSet(opcionReemplazar);
    if (p.isSet(modo)) {
        const std::string m = bytesDe(p.value(modo));
        // Compared as text, so "01" or an empty value is refused too. Without --mode the default,
        // moResta, stays.
        if (m != "1" && m != "2") {
            throw EUso("--mode es 1 o 2, no " + m);
        }
        o.modo = m == "1" ? cipher::TModo::moResta : cipher::TModo::moSuma;
    }
    if (p.isSet(archivoDeClave)) {
        o.archivoDeClave = bytesDe(p.value(archivoDeClave));
    }
    if (p.isSet(variableDeClave)) {
        o.variableDeClave = bytesDe(p.value(variableDeClave));
    }
    if (p.isSet(salida)) {
        o.salida = bytesDe(p.value(salida));
        // An empty name is refused here, while "-" passes and means standard output.
        if (o.salida.empty()) {
            throw EUso("-o necesita el nombre de un archivo");
        }
    }
    const QStringList posicionales = p.positionalArguments();
    if (!posicionales.isEmpty()) {
        // The default "-" has to go first, or standard input would be translated along with the
        // named files. With no names it stays, so entradas is never empty.
        o.entradas.clear();
        for (const QString& entrada : posicionales) {
            o.entradas.push_back(bytesDe(entrada));
        }
    }
    // Has to come after the inputs are filled in: two names turn it on by themselves, one name
    // needs --beside.
    o.alLado = p.isSet(opcionAlLado) || o.entradas.size() > 1;
    if (o.alLado) {
        // Asks whether -o was given, not what it holds: salida is "-" both by default and after
        // "-o -", and the second is refused here as well.
        if (p.isSet(salida)) {
            throw EUso(o.entradas.size() > 1 ? "-o no va con varias entradas: cada resultado va "
                                               "junto a la suya"
                                             : "-o no va con --beside");
        }
        // One "-" anywhere in the list is enough to refuse. So is --beside without inputs, because
        // the default "-" is still there.
        for (const std::string& entrada : o.entradas) {
            if (entrada == "-") {
                throw EUso("la entrada estándar no tiene dónde dejar su resultado al lado");
            }
        }
    } else if (o.reemplazar) {
        throw EUso("--replace es para los resultados que van junto a su entrada");
    }
    // Both are optionals, so an option given with an empty value counts as given.
    if (o.archivoDeClave && o.variableDeClave) {
        throw EUso("--key-file y --key-env no van juntos");
    }
    // An optional without a value never equals "-", so this holds only when --key-file was given.
    // Looking at the first input is enough: longer lists set alLado, which has already refused
    // "-".
    if (o.archivoDeClave == "-" && o.entradas.front() == "-") {
        throw EUso("la clave y el texto no pueden venir los dos de la entrada estándar");
    }
    return o;
}

TClave leerClave(const TOpciones& o) {
    if (o.archivoDeClave) {
        // sobre runs the lambda before it returns, so capturing by reference is fine. A failure
        // comes out naming the file, or "standard input" for "-".
        return sobre(nombreDeEntrada(*o.archivoDeClave),
                     [&] { return claveDeArchivo(*o.archivoDeClave); });
    }
    // Not wrapped in sobre, since the message for a variable that does not exist already names it.
    if (o.variableDeClave) {
        return claveDeEntorno(*o.variableDeClave);
    }
    return sobre(kTerminal, [] { return claveDeTerminal(); });
}

} // namespace tarvex::cli
