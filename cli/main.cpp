// tarvex-cli: translates a text file as the window does, for scripts and
// batches. The output bytes are those that the window saves as ".cod" for
// the same file, key and mode.
#include "cipher/Traductor.h"
#include "cli/Clave.h"
#include "cli/Salida.h"
#include "core/Buffer.h"
#include "core/EntradaSalida.h"
#include "core/Flujo.h"
#include "core/Idioma.h"
#include "core/Mensajes.h"
#include "core/Sistema.h"
#include "rtl/Ansi.h"
#include "rtl/Rutas.h"

#include <QCommandLineParser>
#include <QString>

#include <cstdio>
#include <optional>
#include <string>

namespace {

using namespace tarvex;

constexpr const char* kUso = "uso: tarvex-cli [--mode 1|2] [--key-file ARCHIVO | --key-env "
                             "VARIABLE] [--lf] [-o SALIDA] [--] [ENTRADA]";
constexpr const char* kAyuda =
    "Traduce ENTRADA (o la entrada estándar) con la clave, como la ventana de Tarvex,\n"
    "y escribe en SALIDA (o la salida estándar) lo que la ventana guardaría como .cod.\n\n"
    "  --mode 1|2           1 empieza restando (por defecto), 2 sumando\n"
    "  --key-file ARCHIVO   la clave es la primera línea de ARCHIVO ('-': entrada estándar)\n"
    "  --key-env VARIABLE   la clave está en la variable de entorno VARIABLE\n"
    "  --lf                 cada línea acaba en LF, como en Unix, y no en CR LF\n"
    "  -o SALIDA            el archivo de salida: un archivo normal se reemplaza entero o\n"
    "                       no se toca; una FIFO o un dispositivo se escribe directamente\n"
    "  --help, --version\n\n"
    "Sin --key-file ni --key-env, la clave se pide en la terminal, sin eco.\n"
    "La clave tiene como mucho 1 MiB. Estado de salida: 0 bien, 1 error, 2 error de uso.\n";
constexpr const char* kUsage = "usage: tarvex-cli [--mode 1|2] [--key-file FILE | --key-env "
                               "VARIABLE] [--lf] [-o OUTPUT] [--] [INPUT]";
constexpr const char* kHelp =
    "Translates INPUT (or standard input) with the key, as the Tarvex window does,\n"
    "and writes to OUTPUT (or standard output) what the window would save as .cod.\n\n"
    "  --mode 1|2           1 starts by subtracting (the default), 2 by adding\n"
    "  --key-file FILE      the key is the first line of FILE ('-': standard input)\n"
    "  --key-env VARIABLE   the key is in the environment variable VARIABLE\n"
    "  --lf                 every line ends in LF, as on Unix, not in CR LF\n"
    "  -o OUTPUT            the output file: a regular file is replaced whole or not\n"
    "                       at all; a FIFO or a device is written directly\n"
    "  --help, --version\n\n"
    "Without --key-file or --key-env, the key is asked for on the terminal, unechoed.\n"
    "The key is at most 1 MiB. Exit status: 0 fine, 1 error, 2 usage error.\n";

// The usage line in the user's language, as the manual page is.
const char* uso() {
    return core::enEspanol() ? kUso : kUsage;
}

struct TOpciones {
    bool ayuda = false;
    bool version = false;
    bool lf = false;
    cipher::TModo modo = cipher::TModo::moResta;
    std::optional<std::string> archivoDeClave;
    std::optional<std::string> variableDeClave;
    std::string salida = "-";
    std::string entrada = "-";
};

struct EUso : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A failure about one thing (a file, standard input or output), which the
// message names first, as Unix tools do.
struct EFalloSobre : std::runtime_error {
    EFalloSobre(std::string que, const std::string& mensaje, bool enCodigo)
        : std::runtime_error(mensaje), sobre(std::move(que)), enPaginaDeCodigos(enCodigo) {}
    std::string sobre;
    // The window's messages are in the code page; the tool's own are not.
    bool enPaginaDeCodigos;
};

// Runs `paso`, naming `que` in whatever failure comes out of it.
template <typename Paso> auto sobre(const std::string& que, Paso&& paso) -> decltype(paso()) {
    try {
        return paso();
    } catch (const cipher::EClaveNoNumerica&) {
        throw;
    } catch (const cli::ESinClave& e) {
        throw EFalloSobre(que, e.what(), false);
    } catch (const std::exception& e) {
        throw EFalloSobre(que, core::conPunto(e.what()), true);
    }
}

std::string nombreDeEntrada(const std::string& nombre) {
    return nombre == "-" ? "standard input" : nombre;
}

// A name as it can be shown on one line of a log: quoted when empty or when
// it holds control characters, which show as "?".
std::string mostrable(std::string nombre) {
    bool raro = nombre.empty();
    for (char& c : nombre) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
            raro = true;
        }
    }
    return raro ? "'" + nombre + "'" : nombre;
}

// A message in the code page, for the terminal.
std::string local(const std::string& mensaje) {
    return rtl::textoParaConsola(rtl::ansiAQString(mensaje));
}

void decir(const std::string& mensaje) {
    std::fprintf(stderr, "tarvex-cli: %s\n", local(mensaje).c_str());
}

// The arguments are taken as Latin-1 only to get through the parser: that
// maps every byte to one character and back, so a file name of any bytes
// comes out exactly as it was given.
std::string bytesDe(const QString& argumento) {
    return argumento.toLatin1().toStdString();
}

TOpciones leerOpciones(const QStringList& argumentos) {
    QCommandLineParser p;
    const QCommandLineOption modo(QStringLiteral("mode"), {}, QStringLiteral("1|2"));
    const QCommandLineOption archivoDeClave(QStringLiteral("key-file"), {},
                                            QStringLiteral("ARCHIVO"));
    const QCommandLineOption variableDeClave(QStringLiteral("key-env"), {},
                                             QStringLiteral("VARIABLE"));
    const QCommandLineOption salida(QStringLiteral("o"), {}, QStringLiteral("SALIDA"));
    const QCommandLineOption opcionAyuda(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption opcionVersion(QStringLiteral("version"));
    const QCommandLineOption opcionLf(QStringLiteral("lf"));
    p.addOptions(
        {modo, archivoDeClave, variableDeClave, salida, opcionAyuda, opcionVersion, opcionLf});
    if (!p.parse(argumentos)) {
        throw EUso(bytesDe(p.errorText()));
    }
    for (const QCommandLineOption* o : {&modo, &archivoDeClave, &variableDeClave, &salida}) {
        if (p.values(*o).size() > 1) {
            throw EUso((o == &salida ? "-" : "--") + bytesDe(o->names().constFirst()) +
                       " va una sola vez");
        }
    }

    TOpciones o;
    o.ayuda = p.isSet(opcionAyuda);
    o.version = p.isSet(opcionVersion);
    o.lf = p.isSet(opcionLf);
    if (p.isSet(modo)) {
        const std::string m = bytesDe(p.value(modo));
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
        if (o.salida.empty()) {
            throw EUso("-o necesita el nombre de un archivo");
        }
    }
    const QStringList posicionales = p.positionalArguments();
    if (posicionales.size() > 1) {
        throw EUso("sobra el argumento " + bytesDe(posicionales[1]));
    }
    if (!posicionales.isEmpty()) {
        o.entrada = bytesDe(posicionales[0]);
    }
    if (o.archivoDeClave && o.variableDeClave) {
        throw EUso("--key-file y --key-env no van juntos");
    }
    if (o.archivoDeClave == "-" && o.entrada == "-") {
        throw EUso("la clave y el texto no pueden venir los dos de la entrada estándar");
    }
    return o;
}

cli::TClave leerClave(const TOpciones& o) {
    if (o.archivoDeClave) {
        return sobre(nombreDeEntrada(*o.archivoDeClave),
                     [&] { return cli::claveDeArchivo(*o.archivoDeClave); });
    }
    if (o.variableDeClave) {
        return cli::claveDeEntorno(*o.variableDeClave);
    }
    return sobre(cli::kTerminal, [] { return cli::claveDeTerminal(); });
}

int traducir(const TOpciones& o) {
    const std::string nombreDeSalida = o.salida == "-" ? "standard output" : o.salida;
    std::optional<core::TArchivoDeTexto> archivo;
    if (o.entrada != "-") {
        sobre(o.entrada, [&] { archivo.emplace(o.entrada); });
    }
    const cli::TClave clave = leerClave(o);
    if (clave.texto().empty()) {
        throw cli::ESinClave("la clave está vacía");
    }
    cli::TSalida salida = sobre(nombreDeSalida, [&] { return cli::TSalida(o.salida); });
    cipher::TTraductor traductor;
    traductor.Iniciar(clave.texto(), o.modo);
    // Every CR of a translation is the first half of a break: no shifted
    // character becomes one, and every control code passes as it was.
    std::string sinCr;
    core::TFlujo flujo(traductor, [&](std::string_view bytes) {
        if (o.lf) {
            sinCr.assign(bytes);
            std::erase(sinCr, '\r');
            bytes = sinCr;
        }
        sobre(nombreDeSalida, [&] { salida.escribir(bytes); });
    });

    core::TBuffer trozo(1U << 18, core::TBuffer::kParaLeer);
    const std::string nombreDeLaEntrada = nombreDeEntrada(o.entrada);
    while (!flujo.corte()) { // nothing after a byte 0 is read
        const std::size_t n = sobre(nombreDeLaEntrada, [&] {
            return archivo
                       ? archivo->leer(trozo.data(), trozo.size())
                       : core::leerDe(core::sistema::kEntradaEstandar, trozo.data(), trozo.size());
        });
        if (n == 0) {
            break;
        }
        flujo.agregar(std::string_view(trozo.data(), n));
    }
    flujo.terminar();
    sobre(nombreDeSalida, [&] { salida.terminar(); });

    if (const cipher::TPosicion corte = flujo.corte()) {
        decir(core::avisoDeCorte(corte));
    }
    if (!traductor.informe().vuelve()) {
        decir(core::informeDeVuelta(traductor.informe()));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    core::sistema::prepararConsola();
    QStringList argumentos;
    for (const std::string& argumento : core::sistema::argumentos(argc, argv)) {
        argumentos << QString::fromLatin1(argumento);
    }
    try {
        const TOpciones opciones = leerOpciones(argumentos);
        if (opciones.ayuda) {
            std::printf("%s\n\n%s", uso(), core::enEspanol() ? kAyuda : kHelp);
            return 0;
        }
        if (opciones.version) {
            std::printf("tarvex-cli 1.0\n");
            return 0;
        }
        return traducir(opciones);
    } catch (const EUso& e) {
        std::fprintf(stderr, "tarvex-cli: %s\n%s\n", e.what(), uso());
        return 2;
    } catch (const cli::ESinClave& e) {
        std::fprintf(stderr, "tarvex-cli: %s\n", e.what());
        return 1;
    } catch (const cipher::EClaveNoNumerica& e) {
        decir(core::conPunto(cli::mensajeDeClaveNoNumerica(e.posicionEnLaClave())));
        return 1;
    } catch (const EFalloSobre& e) {
        std::fprintf(stderr, "tarvex-cli: %s: %s\n", mostrable(e.sobre).c_str(),
                     e.enPaginaDeCodigos ? local(e.what()).c_str() : e.what());
        return 1;
    } catch (const std::exception& e) {
        decir(core::conPunto(e.what()));
        return 1;
    }
}
