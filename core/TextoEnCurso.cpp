/*
 * Passes each filled stretch to the analysis, then hands over text and findings together.
 */
#include "core/TextoEnCurso.h"

#include <utility>

namespace tarvex::core {

void TTextoEnCurso::llegaron(std::size_t escritos, std::size_t proximo) {
    if (proximo > bytes_.capacity()) {
        analisis_.detener();
    }
    analisis_.agregar(bytes_.data(), escritos);
}

TTextoEnCurso::TCompleto TTextoEnCurso::terminar() {
    // Must precede the move below, while bytes_ still holds the text.
    THechos hechos = analisis_.terminar(bytes_.data(), bytes_.size());
    return {std::move(bytes_), std::move(hechos)};
}

} // namespace tarvex::core
