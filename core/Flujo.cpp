#include "core/Flujo.h"

#include <algorithm>

namespace tarvex::core {

TFlujo::TFlujo(cipher::TTraductor& traductor, TEscritor escribir, TSaltos saltos, std::size_t pieza)
    : traductor_(traductor), escribir_(std::move(escribir)), saltos_(saltos),
      salida_(std::max<std::size_t>(pieza, 64), TBuffer::kParaEscribir) {}

void TFlujo::agregar(std::string_view trozo) {
    if (corte_) {
        return;
    }
    const std::size_t cero = trozo.find('\0');
    trozo = trozo.substr(0, cero);
    while (!trozo.empty()) {
        const cipher::TTraductor::TAvance hecho =
            traductor_.traducirTrozo(trozo, salida_.data() + lleno_, salida_.size() - lleno_);
        lleno_ += hecho.escritos;
        trozo.remove_prefix(hecho.leidos);
        if (!trozo.empty()) {
            vaciar();
        }
    }
    if (cero != std::string_view::npos) {
        corte_ = traductor_.posicionActual();
    }
}

void TFlujo::terminar() {
    if (salida_.size() - lleno_ < 2) {
        vaciar();
    }
    lleno_ += traductor_.terminarTexto(salida_.data() + lleno_);
    vaciar();
}

void TFlujo::vaciar() {
    // Every CR of a translation is the first half of a break: no shifted
    // character becomes one, and a CR of the text ends its line.
    if (saltos_ == TSaltos::Lf) {
        lleno_ = static_cast<std::size_t>(
            std::remove(salida_.data(), salida_.data() + lleno_, '\r') - salida_.data());
    }
    if (lleno_ != 0) {
        escribir_(std::string_view(salida_.data(), lleno_));
    }
    lleno_ = 0;
}

} // namespace tarvex::core
