// tarvex-cli: translates a text file as the window does, for scripts and
// batches. The output bytes are those that the window saves as ".cod" for
// the same file, key and mode.
#include "Ansi.h"
#include "Archivos.h"
#include "Clave.h"
#include "Flujo.h"
#include "Mensajes.h"
#include "Traductor.h"

#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

using namespace tarvex;

constexpr const char* kUso =
    "uso: tarvex-cli [--mode 1|2] [--key-file ARCHIVO | --key-env VARIABLE] [-o SALIDA] [ENTRADA]";

struct Opciones {
    TModo modo = TModo::moResta;
    std::optional<std::string> archivoDeClave;
    std::optional<std::string> variableDeClave;
    std::string salida = "-";
    std::string entrada = "-";
};

struct EUso : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Code-page text for the terminal.
void decir(const std::string& mensaje) {
    const QByteArray local = plataforma::ansiAQString(mensaje).toLocal8Bit();
    std::fprintf(stderr, "tarvex-cli: %s\n", local.constData());
}

Opciones leerOpciones(int argc, char** argv) {
    Opciones o;
    bool entradaVista = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto valor = [&]() -> std::string {
            if (i + 1 >= argc) {
                throw EUso("falta el valor de " + a);
            }
            return argv[++i];
        };
        if (a == "--mode") {
            const std::string m = valor();
            if (m != "1" && m != "2") {
                throw EUso("--mode es 1 o 2, no " + m);
            }
            o.modo = m == "1" ? TModo::moResta : TModo::moSuma;
        } else if (a == "--key-file") {
            o.archivoDeClave = valor();
        } else if (a == "--key-env") {
            o.variableDeClave = valor();
        } else if (a == "-o") {
            o.salida = valor();
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            throw EUso("opción desconocida: " + a);
        } else if (entradaVista) {
            throw EUso("sobra el argumento " + a);
        } else {
            o.entrada = a;
            entradaVista = true;
        }
    }
    if (o.archivoDeClave && o.variableDeClave) {
        throw EUso("--key-file y --key-env no van juntos");
    }
    if (o.archivoDeClave == "-" && o.entrada == "-") {
        throw EUso("la clave y el texto no pueden venir los dos de la entrada estándar");
    }
    return o;
}

std::string leerClave(const Opciones& o) {
    if (o.archivoDeClave) {
        return cli::claveDeArchivo(*o.archivoDeClave);
    }
    if (o.variableDeClave) {
        return cli::claveDeEntorno(*o.variableDeClave);
    }
    return cli::claveDeTerminal();
}

// Where the translation goes: standard output as it comes, or a file that
// is replaced only once all of it is written.
class Salida {
public:
    explicit Salida(const std::string& nombre) {
        if (nombre == "-") {
            return;
        }
        archivo_ = std::make_unique<QSaveFile>(QString::fromLocal8Bit(nombre));
        if (!archivo_->open(QIODevice::WriteOnly)) {
            throw plataforma::EStreamError("Cannot create file " + nombre);
        }
    }
    void escribir(std::string_view bytes) {
        if (!archivo_) {
            for (std::size_t hecho = 0; hecho < bytes.size();) {
                const ssize_t n =
                    ::write(STDOUT_FILENO, bytes.data() + hecho, bytes.size() - hecho);
                if (n < 0 && errno != EINTR) {
                    throw plataforma::EStreamError("Stream write error");
                }
                hecho += n > 0 ? static_cast<std::size_t>(n) : 0;
            }
            return;
        }
        const auto largo = static_cast<qint64>(bytes.size());
        if (archivo_->write(bytes.data(), largo) != largo) {
            throw plataforma::EStreamError("Stream write error");
        }
    }
    void terminar() {
        if (archivo_ && !archivo_->commit()) {
            throw plataforma::EStreamError("Stream write error");
        }
    }

private:
    std::unique_ptr<QSaveFile> archivo_; // uncommitted, it leaves nothing behind
};

int traducir(const Opciones& o) {
    const std::string clave = leerClave(o);
    if (clave.empty()) {
        throw cli::ESinClave("la clave está vacía");
    }
    std::optional<plataforma::TArchivoDeTexto> archivo;
    if (o.entrada != "-") {
        archivo.emplace(o.entrada);
    }
    Salida salida(o.salida);
    TTraductor traductor;
    traductor.Iniciar(clave, o.modo);
    cli::TFlujo flujo(traductor, [&](std::string_view bytes) { salida.escribir(bytes); });

    std::string trozo(1U << 18, '\0');
    while (!flujo.Corte()) { // nothing after a byte 0 is read
        const std::size_t n = archivo
                                  ? archivo->Leer(trozo.data(), trozo.size())
                                  : plataforma::LeerDe(STDIN_FILENO, trozo.data(), trozo.size());
        if (n == 0) {
            break;
        }
        flujo.Agregar(std::string_view(trozo).substr(0, n));
    }
    flujo.Terminar();
    salida.terminar();

    if (const TPosicion corte = flujo.Corte()) {
        decir(plataforma::avisoDeCorte(corte));
    }
    if (!traductor.Informe().vuelve()) {
        decir(plataforma::informeDeVuelta(traductor.Informe()));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::printf("%s\n\n"
                        "Traduce ENTRADA (o la entrada estándar) con la clave, como la ventana de "
                        "Tarvex,\ny escribe en SALIDA (o la salida estándar) lo que la ventana "
                        "guardaría como .cod.\n\n"
                        "  --mode 1|2           1 empieza restando (por defecto), 2 sumando\n"
                        "  --key-file ARCHIVO   la clave es la primera línea de ARCHIVO ('-': "
                        "entrada estándar)\n"
                        "  --key-env VARIABLE   la clave está en la variable de entorno VARIABLE\n"
                        "  -o SALIDA            el archivo de salida, que se reemplaza entero o no "
                        "se toca\n"
                        "Sin --key-file ni --key-env, la clave se pide en la terminal.\n",
                        kUso);
            return 0;
        }
        if (a == "--version") {
            std::printf("tarvex-cli 1.0\n");
            return 0;
        }
    }
    try {
        return traducir(leerOpciones(argc, argv));
    } catch (const EUso& e) {
        std::fprintf(stderr, "tarvex-cli: %s\n%s\n", e.what(), kUso);
        return 2;
    } catch (const cli::ESinClave& e) {
        std::fprintf(stderr, "tarvex-cli: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        decir(plataforma::conPunto(e.what()));
        return 1;
    }
}
