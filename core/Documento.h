// A memo's document: its bytes and everything that is decided about them,
// without any widget. It holds the text (a gap buffer with its line
// starts), how the text is shown (Windows-1252 or UTF-8) with what goes in
// (Entrada.h), the caret, the anchor and the marks (Marca.h), which every
// edit moves, characters and words, the undo history (Historial.h) and the
// index from bytes to the characters a screen reader counts. Every change
// of the text goes through one funnel, which moves the marks and then
// tells every watcher: the view, the screen reader's events, the widget.
#pragma once

#include "core/Analisis.h"
#include "core/Codificacion.h"
#include "core/Historial.h"
#include "core/IndiceDeCaracteres.h"
#include "core/Marca.h"
#include "core/TextoEnBytes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvex::core {

class TDocumento;

// What changed: [desde, desde + quitado.size()) became `puesto`. The
// views are valid only during the call.
struct TCambio {
    std::size_t desde = 0;
    std::string_view quitado;
    std::string_view puesto;
    // The line of `desde`, and how many breaks went and came.
    std::size_t linea = 0;
    std::size_t saltosQuitados = 0;
    std::size_t saltosPuestos = 0;
    // The encoding the text had before: that of `quitado`, which the text's
    // own may no longer be (a text left with no byte beyond ASCII is ANSI).
    TCodificacion codigoAntes = TCodificacion::Ansi;
};

class TObservadorDeDocumento {
public:
    virtual ~TObservadorDeDocumento() = default;
    // Each watcher hears what it cares for and lets the rest go by.
    // A part of the text was replaced.
    virtual void alCambiar(const TDocumento& /*documento*/, const TCambio& /*cambio*/) {}
    // The whole text was replaced.
    virtual void alCambiarTodo(const TDocumento& /*documento*/) {}
    // The whole text is about to be replaced; it is still as it was.
    virtual void antesDeCambiarTodo(const TDocumento& /*documento*/) {}
    // The encoding or the count of "?" changed.
    virtual void alCambiarEstado(const TDocumento& /*documento*/) {}
    // The caret or the anchor moved.
    virtual void alMoverCursor(const TDocumento& /*documento*/) {}
};

// How an edit asked for went.
enum class TResultado { Hecho, SinCambio, SoloLectura, Capacidad };

// A whole text made ready to go into a document: its line starts found,
// its bytes beyond ASCII counted and its encoding decided. Making it
// touches no document, so a big text can be made ready on another thread
// while the window goes on answering.
struct TTextoListo {
    TTextoEnBytes texto;
    std::size_t altos = 0;
    TCodificacion codigo = TCodificacion::Ansi;
};

class TDocumento {
public:
    // A memo holds texts shorter than this.
    static constexpr std::size_t kCapacidad = std::numeric_limits<int>::max() / 2;

    // A smaller `capacidad` is for tests, which cannot fill a gigabyte.
    explicit TDocumento(std::size_t capacidad = kCapacidad) : capacidad_(capacidad) {}
    ~TDocumento();
    TDocumento(const TDocumento&) = delete;
    TDocumento& operator=(const TDocumento&) = delete;

    std::size_t capacidad() const noexcept { return capacidad_; }
    // Any number watch the document, each told of every change in the
    // order they came; one that goes away leaves first. One may come or
    // leave while it hears: a notice goes to those that watched when it
    // was sent and still do. Watching changes nothing of the text, so a
    // view that only reads it watches a const document.
    void agregarObservador(TObservadorDeDocumento& observador) const;
    void quitarObservador(TObservadorDeDocumento& observador) const;

    const TTextoEnBytes& texto() const noexcept { return texto_; }
    std::size_t size() const noexcept { return texto_.size(); }
    char operator[](std::size_t posicion) const noexcept { return texto_[posicion]; }
    std::string extraer(std::size_t desde, std::size_t hasta) const {
        return texto_.extraer(desde, hasta - desde);
    }
    // The whole text in one piece, valid until the next change; it closes
    // the buffer's gap, so it is no const question.
    std::string_view juntar() { return texto_.todo(); }

    TCodificacion codificacion() const noexcept { return codigo_; }
    // How many characters given to the memo became "?" since its text was
    // last set, because its code page has no byte for them.
    int cambiados() const noexcept { return cambiados_; }
    bool soloLectura() const noexcept { return soloLectura_; }
    void ponerSoloLectura(bool si) noexcept { soloLectura_ = si; }

    // The program's text, no undo step: a whole new text, shown as UTF-8
    // when it is UTF-8 with a character beyond ASCII; or bytes added at the
    // end, which the caret and the undo history are not moved by.
    void ponerTexto(std::string texto) { ponerTexto(preparar(std::move(texto))); }
    void ponerTexto(TTextoListo listo);
    TResultado agregarAlFinal(std::string bytes);
    // The same with the bytes made ready: into an empty document they go
    // as they are; behind a text, with what was found in them.
    TResultado agregarAlFinal(TTextoListo listo);
    static TTextoListo preparar(std::string texto);
    // The same for a text already in a memo's form (no byte 0, every break
    // a CR LF), with what one pass found in it.
    static TTextoListo preparar(std::string texto, THechos hechos);

    // The caret and the selection, as byte offsets on character
    // boundaries; an LF after a CR is no boundary.
    std::size_t cursor() const noexcept { return posiciones_[kCursor]; }
    std::size_t ancla() const noexcept { return posiciones_[kAncla]; }
    std::size_t inicioDeSeleccion() const noexcept { return std::min(cursor(), ancla()); }
    std::size_t finDeSeleccion() const noexcept { return std::max(cursor(), ancla()); }
    bool haySeleccion() const noexcept { return cursor() != ancla(); }
    void ponerCursor(std::size_t posicion, bool extender = false);
    void seleccionar(std::size_t ancla, std::size_t cursor);

    // The user's edits, each an undo step. What the user types, pastes or
    // drops comes as UTF-8 and goes in as the memo's bytes: an ASCII memo
    // turns UTF-8 to take a character Windows-1252 lacks; one holding other
    // code-page letters takes "?" for each such character (as the user
    // sees it, composed), and counts it. Every break becomes CR LF.
    TResultado escribir(std::string_view utf8, bool tecleado = false);
    // Bytes of this memo's own encoding, as they were: the memo's text
    // copied and pasted back, or moved.
    TResultado ponerBytes(std::string_view bytes, TCodificacion codigo);
    TResultado borrar(std::size_t desde, std::size_t hasta);
    TResultado borrarSeleccion() { return borrar(inicioDeSeleccion(), finDeSeleccion()); }
    // [desde, hasta) moved to `destino` (an offset of the text as it is),
    // one undo step; the moved bytes end up selected.
    TResultado mover(std::size_t desde, std::size_t hasta, std::size_t destino);

    bool puedeDeshacer() const noexcept { return historial_.puedeDeshacer(); }
    bool puedeRehacer() const noexcept { return historial_.puedeRehacer(); }
    TResultado deshacer();
    TResultado rehacer();

    // Characters and words, in the memo's encoding.
    std::size_t inicioDeCaracter(std::size_t posicion) const;
    std::size_t caracterSiguiente(std::size_t posicion) const;
    std::size_t caracterAnterior(std::size_t posicion) const;
    std::size_t palabraSiguiente(std::size_t posicion) const;
    std::size_t palabraAnterior(std::size_t posicion) const;
    // The run of one kind of character around `posicion`, within its line:
    // the word a double click selects.
    std::pair<std::size_t, std::size_t> palabraEn(std::size_t posicion) const;

    // The shown text's UTF-16 units before byte `posicion` (CR LF is one),
    // and the byte at which `unidad` units have been shown.
    std::size_t unidadesHasta(std::size_t posicion) const;
    std::size_t byteDeUnidad(std::size_t unidad) const;

private:
    friend class TMarca;
    static constexpr std::size_t kCursor = 0;
    static constexpr std::size_t kAncla = 1;

    // What is known of bytes put in already: their LFs' offsets and how
    // many of them are beyond ASCII.
    struct TSabido {
        std::span<const TTextoEnBytes::TSalto> saltos;
        std::size_t altos = 0;
    };
    void cambiar(std::size_t desde, std::size_t hasta, std::string_view bytes, TCodificacion codigo,
                 const TSabido* sabido = nullptr);
    // The encoding after bytes at the end that are (or are not) valid UTF-8
    // and ASCII.
    TCodificacion codigoTras(bool utf8, bool ascii) const noexcept;
    void ponerAlFinal(std::string_view bytes, TCodificacion codigo, const TSabido* sabido);
    TResultado editar(std::size_t desde, std::size_t hasta, std::string bytes, TCodificacion codigo,
                      int cambiados, bool tecleado);
    TResultado admite(std::size_t quitados, std::size_t puestos) const;
    void aplicarPaso(TPaso& paso, bool haciaAtras);
    TResultado pasar(bool haciaAtras);
    bool quedaAscii(std::size_t desde, std::size_t hasta) const;
    int claseDe(std::size_t posicion) const;
    void avisarCursor();

    TTextoEnBytes texto_;
    TCodificacion codigo_ = TCodificacion::Ansi;
    // Bytes beyond ASCII: while there are none, the memo may still become
    // UTF-8 to keep what the user gives it.
    std::size_t altos_ = 0;
    int cambiados_ = 0;
    bool soloLectura_ = false;
    std::size_t capacidad_;
    std::array<std::size_t, 2> posiciones_{0, 0};
    THistorial historial_;
    mutable TIndiceDeCaracteres indice_;
    mutable std::vector<TMarca*> marcas_;
    mutable std::vector<TObservadorDeDocumento*> observadores_;

    template <typename F> void avisar(F aviso) {
        if (observadores_.empty()) {
            return;
        }
        const std::vector<TObservadorDeDocumento*> ahora = observadores_;
        for (TObservadorDeDocumento* o : ahora) {
            if (std::find(observadores_.begin(), observadores_.end(), o) != observadores_.end()) {
                aviso(*o);
            }
        }
    }
};

} // namespace tarvex::core
