/*
 * Turns commands into calls on the document. ejecutar sends moves to moverCursor, which asks
 * destinoDe for a position and hands it to ponerCursor, and sends edits on to the document. The
 * column for vertical moves lives in columna_: filas_ gets it by reference, and the document's
 * notices clear it unless enVertical_ says that the caret is moving by rows or pages.
 */
#include "core/Comandos.h"

#include <algorithm>

namespace tarvex::core {

TComandos::TComandos(TDocumento& documento, TFilas& filas) : documento_(documento), filas_(filas) {
    documento_.agregarObservador(*this);
}

TComandos::~TComandos() {
    documento_.quitarObservador(*this);
}

void TComandos::alCambiarTodo(const TDocumento& /*documento*/) {
    // ponerTexto sends the caret to 0 without an alMoverCursor, so the column must be dropped here
    // as well.
    columna_ = -1;
}

void TComandos::alMoverCursor(const TDocumento& /*documento*/) {
    if (!enVertical_) {
        columna_ = -1;
    }
}

TResultado TComandos::ejecutar(TComando comando, bool selecciona) {
    // The test goes by enumerator order, so a new move must stand before SeleccionarTodo in
    // TComando and a new edit after it. Moves report Hecho even when the caret stays where it was.
    if (esMovimiento(comando)) {
        moverCursor(comando, selecciona);
        return TResultado::Hecho;
    }
    const std::size_t cursor = documento_.cursor();
    switch (comando) {
    case TComando::Borrar:
        return borrarHasta(documento_.caracterSiguiente(cursor));
    case TComando::BorrarPalabra:
        return borrarHasta(documento_.palabraSiguiente(cursor));
    case TComando::Retroceso:
        return borrarHasta(documento_.caracterAnterior(cursor));
    case TComando::RetrocesoDePalabra:
        return borrarHasta(documento_.palabraAnterior(cursor));
    case TComando::BorrarSeleccion:
        return documento_.borrarSeleccion();
    case TComando::Salto:
        return escribir("\r\n", true);
    case TComando::Deshacer:
        return documento_.deshacer();
    case TComando::Rehacer:
        return documento_.rehacer();
    default:
        return TResultado::SinCambio;
    }
}

TResultado TComandos::borrarHasta(std::size_t hasta) {
    if (documento_.soloLectura()) {
        return TResultado::SoloLectura;
    }
    if (documento_.haySeleccion()) {
        return documento_.borrarSeleccion();
    }
    // The span goes as it is, without being selected first: a screen
    // reader hears the caret move once, to where the text closed up.
    const std::size_t cursor = documento_.cursor();
    // hasta lies before the caret for Retroceso and after it for Borrar; min and max put the ends
    // in order.
    return documento_.borrar(std::min(cursor, hasta), std::max(cursor, hasta));
}

void TComandos::moverCursor(TComando comando, bool selecciona) {
    if (comando == TComando::SeleccionarTodo) {
        documento_.seleccionar(0, documento_.size());
        return;
    }
    // ponerCursor brings on alMoverCursor, so the flag has to be up by then and down afterwards;
    // otherwise each step down would forget the column and measure it anew, perhaps from a shorter
    // row.
    enVertical_ = comando == TComando::FilaSiguiente || comando == TComando::FilaAnterior ||
                  comando == TComando::PaginaSiguiente || comando == TComando::PaginaAnterior;
    const std::size_t destino = destinoDe(comando, selecciona);
    documento_.ponerCursor(destino, selecciona);
    enVertical_ = false;
}

std::size_t TComandos::destinoDe(TComando comando, bool selecciona) {
    const TDocumento& d = documento_;
    const std::size_t cursor = d.cursor();
    // Only the single-character moves use this: with 3 to 8 selected, a step forward without
    // selecting goes to 8 and a step back to 3, whichever end the caret is at.
    const bool aLaOrilla = d.haySeleccion() && !selecciona;
    switch (comando) {
    case TComando::CaracterSiguiente:
        return aLaOrilla ? d.finDeSeleccion() : d.caracterSiguiente(cursor);
    case TComando::CaracterAnterior:
        return aLaOrilla ? d.inicioDeSeleccion() : d.caracterAnterior(cursor);
    case TComando::PalabraSiguiente:
        return d.palabraSiguiente(cursor);
    case TComando::PalabraAnterior:
        return d.palabraAnterior(cursor);
    case TComando::FilaSiguiente:
        return filas_.enFila(cursor, 1, columna_);
    case TComando::FilaAnterior:
        return filas_.enFila(cursor, -1, columna_);
    case TComando::PaginaSiguiente:
    case TComando::PaginaAnterior: {
        const int filas =
            comando == TComando::PaginaSiguiente ? filas_.filasDePagina() : -filas_.filasDePagina();
        // Found before desplazar turns the view. A page of 20 rows gives 20 or -20 to both calls.
        const std::size_t destino = filas_.enFila(cursor, filas, columna_);
        // The page turns with the caret, which keeps its place on screen.
        filas_.desplazar(filas);
        return destino;
    }
    case TComando::InicioDeFila:
        return filas_.inicioDeFilaEn(cursor);
    case TComando::FinDeFila:
        return filas_.finDeFilaEn(cursor);
    case TComando::Inicio:
        return 0;
    case TComando::Fin:
        return d.size();
    default:
        return cursor;
    }
}

TResultado TComandos::escribir(std::string_view utf8, bool tecleado) {
    return documento_.escribir(utf8, tecleado);
}

TResultado TComandos::componer(std::string_view utf8, int inicio, int largo) {
    if (documento_.soloLectura()) {
        return TResultado::SoloLectura;
    }
    if (largo > 0 && !documento_.haySeleccion()) {
        // Characters around the caret, as a composing input method may ask
        // to replace; the count is of characters, the same in bytes for
        // ASCII, which such replacements are in practice.
        std::size_t desde = documento_.cursor();
        // With the caret at 10, inicio -3 and largo 2, ASCII text gives desde 7 and hasta 9. An
        // inicio above zero counts as zero.
        for (int i = 0; i > inicio; --i) {
            desde = documento_.caracterAnterior(desde);
        }
        std::size_t hasta = desde;
        for (int i = 0; i < largo; ++i) {
            hasta = documento_.caracterSiguiente(hasta);
        }
        documento_.seleccionar(desde, hasta);
    }
    // Nothing to write and nothing to replace: without this, an empty text would go on to escribir
    // and delete the selection.
    if (utf8.empty() && largo <= 0) {
        return TResultado::SinCambio;
    }
    return escribir(utf8, true);
}

TResultado TComandos::moverSeleccion(std::size_t destino) {
    if (!documento_.haySeleccion()) {
        return TResultado::SinCambio;
    }
    return documento_.mover(documento_.inicioDeSeleccion(), documento_.finDeSeleccion(), destino);
}

TResultado TComandos::quitarArrastrado(const TMarca& desde, const TMarca& hasta) {
    // The marks meet when an edit has already taken the dragged text, and nothing is left to
    // delete.
    if (desde.posicion() >= hasta.posicion()) {
        return TResultado::SinCambio;
    }
    return documento_.borrar(desde.posicion(), hasta.posicion());
}

} // namespace tarvex::core
