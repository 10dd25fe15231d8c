/*
 * Translates several files in one run, each result going to a path derived from its source.
 * Existing results are gathered first so that one question covers them all, then the key is read
 * once and the whole batch runs under a progress line. Failures and warnings are told afterwards
 * in the order of the inputs, and a single failure is enough for exit status 1.
 */
#include "cli/Avisos.h"
#include "cli/Progreso.h"
#include "cli/Terminal.h"
#include "cli/Traducir.h"
#include "core/Mensajes.h"
#include "lote/Lote.h"
#include "lote/Nombres.h"
#include "rtl/Archivos.h"
#include "rtl/Rutas.h"

#include <string>
#include <vector>

namespace tarvex::cli {

namespace {

// What the user is asked once for all the results that are there already.
std::string preguntaDeReemplazo(const std::vector<std::string>& existentes) {
    // One existing result is named in full; with three, the text gives the number and the first
    // name followed by dots.
    std::string pregunta = "tarvex-cli: ";
    pregunta += existentes.size() == 1
                    ? "ya existe " + mostrable(existentes.front())
                    : "ya existen " + std::to_string(existentes.size()) + " resultados (" +
                          mostrable(existentes.front()) + ", ...)";
    return pregunta + ". ¿Reemplazar" + (existentes.size() == 1 ? "lo" : "los") + "? [s/N] ";
}

// One line for a file that failed, naming the file the failure is about.
void decirFallo(const lote::TResultado& r, const std::string& fuente) {
    // The batch keeps each failure as an exception pointer; rethrowing it lets the type choose the
    // wording. The two specific types must be caught before std::exception, which would otherwise
    // take them. A key failure is told under the source's name, the others under the path in
    // r.sobre.
    try {
        std::rethrow_exception(r.fallo);
    } catch (const rtl::EYaExiste&) {
        decirSobre(rtl::rutaDelSistema(r.sobre), "ya existe; --replace lo reemplaza", false);
    } catch (const cipher::EClaveNoNumerica& e) {
        decirSobre(fuente, core::conPunto(mensajeDeClaveNoNumerica(e.posicionEnLaClave())), true);
    } catch (const std::exception& e) {
        decirSobre(rtl::rutaDelSistema(r.sobre), core::conPunto(e.what()), true);
    }
}

} // namespace

int traducirMuchos(const TOpciones& o) {
    const lote::TSentido sentido =
        o.modo == cipher::TModo::moResta ? lote::TSentido::Codificar : lote::TSentido::Decodificar;
    std::vector<lote::TArchivo> archivos;
    std::vector<std::string> existentes;
    for (const std::string& entrada : o.entradas) {
        const QString fuente = rtl::rutaDeQt(entrada);
        archivos.push_back({fuente, lote::nombreDeResultado(fuente, sentido)});
        if (rtl::existeRuta(archivos.back().resultado)) {
            existentes.push_back(rtl::rutaDelSistema(archivos.back().resultado));
        }
    }
    lote::TOpciones opciones{o.modo, o.lf, o.reemplazar};
    // Asked only when --replace was not given and something is in the way. No answer counts as a
    // no, and a no does not stop the batch: it runs with reemplazar false.
    if (!opciones.reemplazar && !existentes.empty()) {
        opciones.reemplazar = preguntarEnTerminal(preguntaDeReemplazo(existentes)).value_or(false);
    }
    const TClave clave = leerClave(o);
    if (clave.texto().empty()) {
        throw ESinClave("la clave está vacía");
    }

    lote::TMarcador marcador(archivos);
    std::vector<lote::TResultado> resultados;
    {
        // The inner block ends the progress line before the messages below are written, so the two
        // never mix on the terminal.
        const TLineaDeProgreso linea(marcador);
        resultados = lote::traducir(archivos, clave.texto(), opciones, marcador);
    }

    std::size_t fallidos = 0;
    for (std::size_t i = 0; i < resultados.size(); ++i) {
        const lote::TResultado& r = resultados[i];
        // Result i is matched with input i by position, so lote::traducir has to keep the order of
        // archivos.
        const std::string& fuente = o.entradas[i];
        if (r.estado != lote::TResultado::TEstado::Hecho) {
            ++fallidos;
            decirFallo(r, fuente);
            continue;
        }
        // A file that was translated can still earn one or both warnings; they leave the exit
        // status alone.
        if (r.corte) {
            decirSobre(fuente, core::avisoDeCorte(r.corte), true);
        }
        if (!r.informe.vuelve()) {
            decirSobre(fuente, core::informeDeVuelta(r.informe), true);
        }
    }
    if (fallidos != 0) {
        decir(std::to_string(fallidos) + " de " + std::to_string(resultados.size()) +
              (resultados.size() == 1 ? " archivo no se tradujo" : " archivos no se tradujeron"));
        return 1;
    }
    return 0;
}

} // namespace tarvex::cli
