// A document's undo history: the user's edits as steps that undo takes
// back and redo makes again, apart from the text they change. Typing joins
// the step before it while it goes on where that one ended, so undo takes
// a word's worth of keys at a time.
#pragma once

#include "core/Codificacion.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tarvex::core {

// One change the user made: the bytes, and the state on either side of
// it, so that going back and forth restores the encoding and the count.
struct TEdicion {
    std::size_t desde = 0;
    std::string quitado;
    std::string puesto;
    TCodificacion codigoAntes = TCodificacion::Ansi;
    TCodificacion codigoDespues = TCodificacion::Ansi;
    int cambiados = 0;
    bool tecleado = false;
};
// What one undo takes back: a move is two changes.
using TPaso = std::vector<TEdicion>;

class THistorial {
public:
    bool puedeDeshacer() const noexcept { return !deshacer_.empty(); }
    bool puedeRehacer() const noexcept { return !rehacer_.empty(); }

    // An edit made, a step of its own or part of the typing before it; a
    // new edit leaves nothing to redo.
    void anotar(TEdicion edicion);
    void anotar(TPaso paso);
    // The step undo (or redo) takes, and where it goes once applied: to
    // the other list, joined with no later typing.
    std::optional<TPaso> tomar(bool paraDeshacer);
    void aplicado(TPaso paso, bool deshecho);
    void olvidar() noexcept;

private:
    std::vector<TPaso> deshacer_;
    std::vector<TPaso> rehacer_;
};

} // namespace tarvex::core
