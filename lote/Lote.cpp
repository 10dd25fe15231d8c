#include "lote/Lote.h"

#include "cipher/Secreto.h"
#include "core/Buffer.h"
#include "core/EntradaSalida.h"
#include "core/Flujo.h"
#include "rtl/Archivos.h"
#include "rtl/Rutas.h"

#include <QFileInfo>

#include <algorithm>
#include <string>
#include <thread>

namespace tarvex::lote {

namespace {

// The saves beside the sources are the disk's work as much as the
// processor's; more threads than this only wait on each other.
constexpr unsigned kHilosMaximos = 16;

// Stands for the stop inside a file, to leave it as it was.
struct TParada {};

} // namespace

TMarcador::TMarcador(const std::vector<TArchivo>& archivos) : tamanos_(archivos.size()) {
    for (std::size_t i = 0; i < archivos.size(); ++i) {
        const QFileInfo datos(archivos[i].fuente);
        tamanos_[i] = datos.isFile() ? static_cast<std::size_t>(datos.size()) : 0;
        bytes_ += tamanos_[i];
    }
}

// The batch's shared state: the next file to take, and the counts.
class TTanda {
public:
    TTanda(const std::vector<TArchivo>& archivos, std::string_view clave, const TOpciones& o,
           TMarcador& m)
        : archivos_(archivos), clave_(clave), opciones_(o), marcador_(m),
          resultados_(archivos.size()) {}

    // Takes files until none is left or the batch is stopped.
    void trabajar() {
        cipher::TTraductor traductor;
        core::TBuffer trozo(core::TFlujo::kPieza, core::TBuffer::kParaLeer);
        for (std::size_t i = siguiente_++; i < archivos_.size() && !marcador_.parado();
             i = siguiente_++) {
            std::size_t leidos = 0;
            traducirUno(archivos_[i], resultados_[i], traductor, trozo, leidos);
            traductor.olvidar();
            // What was not read of a file that failed is done with too.
            if (leidos < marcador_.tamanos_[i]) {
                marcador_.bytesHechos_ += marcador_.tamanos_[i] - leidos;
            }
            ++marcador_.archivosHechos_;
        }
    }

    std::vector<TResultado> resultados() && { return std::move(resultados_); }

private:
    void traducirUno(const TArchivo& a, TResultado& r, cipher::TTraductor& traductor,
                     core::TBuffer& trozo, std::size_t& leidos) {
        r.sobre = a.fuente;
        try {
            core::TArchivoDeTexto entrada(rtl::rutaDelSistema(a.fuente),
                                          core::TArchivoDeTexto::TClase::SoloNormal);
            r.sobre = a.resultado;
            rtl::TArchivoDeSalida salida(a.resultado, rtl::TArchivoDeSalida::TLector::NoEsperar,
                                         opciones_.reemplazar
                                             ? rtl::TArchivoDeSalida::TReemplazo::Si
                                             : rtl::TArchivoDeSalida::TReemplazo::No);
            std::string clave(clave_);
            traductor.Iniciar(std::move(clave), opciones_.modo);
            cipher::borrarMemoria(clave); // a short key stays in its own bytes when moved

            core::TFlujo flujo(
                traductor, [&](std::string_view bytes) { salida.escribir(bytes); },
                opciones_.lf ? core::TFlujo::TSaltos::Lf : core::TFlujo::TSaltos::CrLf);
            while (!flujo.corte()) { // nothing after a byte 0 is read
                if (marcador_.parado()) {
                    throw TParada();
                }
                r.sobre = a.fuente;
                const std::size_t n = entrada.leer(trozo.data(), trozo.size());
                if (n == 0) {
                    break;
                }
                r.sobre = a.resultado;
                flujo.agregar(std::string_view(trozo.data(), n));
                leidos += n;
                marcador_.bytesHechos_ += n;
            }
            flujo.terminar();
            salida.terminar();
            r.corte = flujo.corte();
            r.informe = traductor.informe();
            r.estado = TResultado::TEstado::Hecho;
        } catch (const TParada&) {
            r.estado = TResultado::TEstado::NoHecho;
        } catch (const cipher::EClaveNoNumerica&) {
            // About the key, which no name is.
            r.fallo = std::current_exception();
            r.sobre = a.fuente;
            r.informe = traductor.informe();
            r.estado = TResultado::TEstado::Fallido;
        } catch (...) {
            r.fallo = std::current_exception();
            r.estado = TResultado::TEstado::Fallido;
        }
    }

    const std::vector<TArchivo>& archivos_;
    std::string_view clave_;
    const TOpciones& opciones_;
    TMarcador& marcador_;
    std::vector<TResultado> resultados_;
    std::atomic<std::size_t> siguiente_{0};
};

std::vector<TResultado> traducir(const std::vector<TArchivo>& archivos, std::string_view clave,
                                 const TOpciones& opciones, TMarcador& marcador) {
    TTanda tanda(archivos, clave, opciones, marcador);
    const unsigned nucleos = std::max(1U, std::thread::hardware_concurrency());
    const unsigned pedidos = opciones.hilos != 0 ? opciones.hilos : nucleos;
    const auto hilos = static_cast<unsigned>(
        std::min<std::size_t>({pedidos, kHilosMaximos, std::max<std::size_t>(archivos.size(), 1)}));
    {
        std::vector<std::jthread> otros;
        for (unsigned i = 1; i < hilos; ++i) {
            otros.emplace_back([&tanda] { tanda.trabajar(); });
        }
        tanda.trabajar();
    }
    return std::move(tanda).resultados();
}

} // namespace tarvex::lote
