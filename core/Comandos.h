// What a memo's user can do to its document, apart from any widget: the
// caret's moves by character, word, row and page, the deletes, a break,
// undo and redo, the input method's replacement, cut and the drag's move.
// A widget maps its keys, mouse and input methods onto these; the rows
// they move through are the view's, asked through `TFilas`.
#pragma once

#include "core/Documento.h"

#include <string_view>

namespace tarvex::core {

// The rows a view wraps the document's lines into, as the commands need
// them.
class TFilas {
public:
    virtual ~TFilas() = default;
    // Where the row holding `posicion` starts and ends (before the blank
    // a wrapped row breaks at, or at its line's end).
    virtual std::size_t inicioDeFilaEn(std::size_t posicion) const = 0;
    virtual std::size_t finDeFilaEn(std::size_t posicion) const = 0;
    // The position `filas` rows from `desde` at the column `columna` keeps;
    // a negative column is measured from `desde` first.
    virtual std::size_t enFila(std::size_t desde, int filas, double& columna) const = 0;
    // How many rows a page turns, and the turn itself.
    virtual int filasDePagina() const = 0;
    virtual void desplazar(int filas) = 0;
};

enum class TComando {
    // The caret's moves, which select or not.
    CaracterSiguiente,
    CaracterAnterior,
    PalabraSiguiente,
    PalabraAnterior,
    FilaSiguiente,
    FilaAnterior,
    PaginaSiguiente,
    PaginaAnterior,
    InicioDeFila,
    FinDeFila,
    Inicio,
    Fin,
    SeleccionarTodo,
    // The edits.
    Borrar,
    BorrarPalabra,
    Retroceso,
    RetrocesoDePalabra,
    BorrarSeleccion,
    Salto,
    Deshacer,
    Rehacer,
};

// The command set over one document and its rows. It watches the
// document to forget the column that up and down keep once the caret
// moves any other way.
class TComandos : private TObservadorDeDocumento {
public:
    TComandos(TDocumento& documento, TFilas& filas);
    ~TComandos() override;
    TComandos(const TComandos&) = delete;
    TComandos& operator=(const TComandos&) = delete;

    static bool esMovimiento(TComando comando) noexcept {
        return comando <= TComando::SeleccionarTodo;
    }
    // A move extends the selection when `selecciona`; without it, a step
    // aside from a selection lands at its edge. A delete with nothing
    // selected takes what its key reaches.
    TResultado ejecutar(TComando comando, bool selecciona = false);
    TResultado escribir(std::string_view utf8, bool tecleado = false);
    // An input method's text, replacing `largo` characters from `inicio`
    // characters before the caret (zero or less) when nothing is selected.
    TResultado componer(std::string_view utf8, int inicio, int largo);
    // Cut: `copiar` takes the selection before it goes.
    template <typename Copiar> TResultado cortar(Copiar&& copiar) {
        if (!documento_.haySeleccion() || documento_.soloLectura()) {
            return TResultado::SinCambio;
        }
        copiar();
        return documento_.borrarSeleccion();
    }
    // A drag of the selection dropped at `destino` within the document: the
    // bytes move in one undo step. Dropped elsewhere as a move, what it
    // took (between the marks, which followed any edit since) leaves.
    TResultado moverSeleccion(std::size_t destino);
    TResultado quitarArrastrado(const TMarca& desde, const TMarca& hasta);

private:
    void alCambiarTodo(const TDocumento& documento) override;
    void alMoverCursor(const TDocumento& documento) override;

    void moverCursor(TComando comando, bool selecciona);
    std::size_t destinoDe(TComando comando, bool selecciona);
    TResultado borrarHasta(std::size_t hasta);

    TDocumento& documento_;
    TFilas& filas_;
    double columna_ = -1; // where up and down keep the caret
    bool enVertical_ = false;
};

} // namespace tarvex::core
