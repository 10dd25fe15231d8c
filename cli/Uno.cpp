/*
 * Streams one input through the translator to one output: each piece read goes into a flow, whose
 * callback writes the translated bytes. Notices wait until the output is complete.
 */
#include "cli/Avisos.h"
#include "cli/Salida.h"
#include "cli/Traducir.h"
#include "core/Buffer.h"
#include "core/EntradaSalida.h"
#include "core/Flujo.h"
#include "core/Mensajes.h"
#include "core/Sistema.h"

#include <optional>
#include <string>

namespace tarvex::cli {

int traducirUno(const TOpciones& o) {
    const std::string nombreDeSalida = o.salida == "-" ? "standard output" : o.salida;
    const std::string& entrada = o.entradas.front();
    std::optional<core::TArchivoDeTexto> archivo;
    if (entrada != "-") {
        sobre(entrada, [&] { archivo.emplace(entrada); });
    }
    // An input that fails to open has ended the run by now, before the key is read.
    const TClave clave = leerClave(o);
    if (clave.texto().empty()) {
        throw ESinClave("la clave está vacía");
    }
    TSalida salida = sobre(nombreDeSalida, [&] { return TSalida(o.salida); });
    cipher::TTraductor traductor;
    traductor.Iniciar(clave.texto(), o.modo);
    // The callback refers to salida, which is declared earlier and so outlives the flow.
    core::TFlujo flujo(
        traductor,
        [&](std::string_view bytes) { sobre(nombreDeSalida, [&] { salida.escribir(bytes); }); },
        o.lf ? core::TFlujo::TSaltos::Lf : core::TFlujo::TSaltos::CrLf);

    core::TBuffer trozo(core::TFlujo::kPieza, core::TBuffer::kParaLeer);
    const std::string nombreDeLaEntrada = nombreDeEntrada(entrada);
    while (!flujo.corte()) { // nothing after a byte 0 is read
        const std::size_t n = sobre(nombreDeLaEntrada, [&] {
            return archivo
                       ? archivo->leer(trozo.data(), trozo.size())
                       : core::leerDe(core::sistema::kEntradaEstandar, trozo.data(), trozo.size());
        });
        // Only zero bytes ends the input: a short piece is passed on and reading continues.
        if (n == 0) {
            break;
        }
        flujo.agregar(std::string_view(trozo.data(), n));
    }
    // The flow ends first, as it may still hand bytes to the callback.
    flujo.terminar();
    sobre(nombreDeSalida, [&] { salida.terminar(); });

    // A cut, or a translation that does not come back, is only reported: the status stays 0.
    if (const cipher::TPosicion corte = flujo.corte()) {
        decir(core::avisoDeCorte(corte));
    }
    if (!traductor.informe().vuelve()) {
        decir(core::informeDeVuelta(traductor.informe()));
    }
    return 0;
}

} // namespace tarvex::cli
