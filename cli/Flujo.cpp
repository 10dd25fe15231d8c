/*
 * Passes each chunk through the translator into one fixed buffer, which goes to the writer when
 * more room is needed and at the end. Terminar must follow the last Agregar, or what is still
 * buffered never goes out.
 */
#include "Flujo.h"

#include <algorithm>

namespace tarvex::cli {

TFlujo::TFlujo(TTraductor& traductor, Escritor escribir, std::size_t pieza)
    : traductor_(traductor), escribir_(std::move(escribir)),
      salida_(std::max<std::size_t>(pieza, 64), TBuffer::kParaEscribir) {}

void TFlujo::Agregar(std::string_view trozo) {
    if (corte_) {
        return;
    }
    const std::size_t cero = trozo.find('\0');
    // Without a byte 0, cero is npos and the whole chunk stays.
    trozo = trozo.substr(0, cero);
    while (!trozo.empty()) {
        const TTraductor::TAvance hecho =
            traductor_.TraducirTrozo(trozo, salida_.data() + lleno_, salida_.size() - lleno_);
        lleno_ += hecho.escritos;
        trozo.remove_prefix(hecho.leidos);
        if (!trozo.empty()) {
            vaciar();
        }
    }
    if (cero != std::string_view::npos) {
        corte_ = traductor_.PosicionActual();
    }
}

void TFlujo::Terminar() {
    // TerminarTexto is given no size, so 2 bytes are kept free for it: 63 used of 64 means
    // emptying first.
    if (salida_.size() - lleno_ < 2) {
        vaciar();
    }
    lleno_ += traductor_.TerminarTexto(salida_.data() + lleno_);
    vaciar();
}

void TFlujo::vaciar() {
    if (lleno_ != 0) {
        escribir_(std::string_view(salida_.data(), lleno_));
    }
    lleno_ = 0;
}

} // namespace tarvex::cli
