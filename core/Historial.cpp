/*
 * Keeps two stacks of steps. Noting an edit pushes it on the undo stack, or grows the step on top,
 * and empties the redo stack; `tomar` pops a step for the caller to apply, and `aplicado` pushes
 * it on the opposite stack. Between those two calls the step is in neither stack, so the caller
 * must hand it back or it is lost.
 */
#include "core/Historial.h"

#include <utility>

namespace tarvex::core {

void THistorial::anotar(TEdicion edicion) {
    rehacer_.clear();
    // Only a step of exactly one edit can grow; a move, with its two, is left alone.
    TEdicion* anterior =
        deshacer_.empty() || deshacer_.back().size() != 1 ? nullptr : &deshacer_.back().front();
    // A break or a blank ends a word: the next key starts a step.
    const bool seguido = edicion.tecleado && anterior != nullptr && anterior->tecleado &&
                         edicion.quitado.empty() && edicion.puesto != "\r\n" &&
                         edicion.puesto != " " &&
                         anterior->desde + anterior->puesto.size() == edicion.desde;
    if (!seguido) {
        deshacer_.push_back(TPaso{std::move(edicion)});
        return;
    }
    // With "a" typed at 5, a "b" at 6 joins it (5 + 1 == 6) and the step puts "ab". `codigoAntes`
    // stays that of the first key, so undo returns to the state before the whole word.
    anterior->puesto += edicion.puesto;
    anterior->codigoDespues = edicion.codigoDespues;
    anterior->cambiados += edicion.cambiados;
}

void THistorial::anotar(TPaso paso) {
    rehacer_.clear();
    deshacer_.push_back(std::move(paso));
}

std::optional<TPaso> THistorial::tomar(bool paraDeshacer) {
    std::vector<TPaso>& de = paraDeshacer ? deshacer_ : rehacer_;
    if (de.empty()) {
        return std::nullopt;
    }
    TPaso paso = std::move(de.back());
    de.pop_back();
    return paso;
}

void THistorial::aplicado(TPaso paso, bool deshecho) {
    for (TEdicion& e : paso) {
        e.tecleado = false;
    }
    (deshecho ? rehacer_ : deshacer_).push_back(std::move(paso));
}

void THistorial::olvidar() noexcept {
    deshacer_.clear();
    rehacer_.clear();
}

} // namespace tarvex::core
