// The line cipher: a keyed shift of byte codes that lowers and raises them
// alternately by the decimal digits of a key. Standard library only, so that
// the window, the command-line tool and the tests share the same engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvex {

// The operation applied to the next character of a run.
enum class TModo : std::uint8_t {
    moResta, // subtract the key digit; mode "(1)" starts with it
    moSuma,  // add the key digit; mode "(2)" starts with it
};

constexpr TModo otroModo(TModo m) noexcept {
    return m == TModo::moResta ? TModo::moSuma : TModo::moResta;
}

// Raised when a key character that a run needs is not a decimal digit. The
// message reads "'x' is not a valid integer value", with the key character x.
class EClaveNoNumerica : public std::runtime_error {
public:
    explicit EClaveNoNumerica(char caracterClave);
    char caracterClave() const noexcept { return caracter_; }

private:
    char caracter_;
};

// The engine with the state of one run. The state lives across lines: a
// line starts at the key position and mode where the previous one ended,
// and only Iniciar resets it.
class TTraductor {
public:
    TTraductor();
    ~TTraductor();
    TTraductor(TTraductor&&) noexcept;
    TTraductor& operator=(TTraductor&&) noexcept;
    TTraductor(const TTraductor&) = delete;
    TTraductor& operator=(const TTraductor&) = delete;

    // Begins a run. The key must not be empty; its characters are only
    // checked when a character of code 33 or more uses them. Never fails.
    void Iniciar(std::string clave, TModo modoInicial);

    // Translates one byte under the current state and advances it. Throws
    // EClaveNoNumerica, leaving the state as it was, when the key character
    // it needs is not a digit. This is the reference for everything else.
    std::uint8_t TraducirCaracter(std::uint8_t c);

    // Translates `linea` and appends the results to `salida`, leaving out
    // results of 0 (which still consume their key position and flip). On a
    // failure at the k-th character `salida` holds the results of the first
    // k-1 and the state stands at the failing character. `linea` must not
    // point into `salida`.
    void TraducirLinea(std::string_view linea, std::string& salida);
    // The same into `destino`, which has room for `linea.size()` bytes;
    // returns how many it wrote. After a failure what `destino` holds is of
    // no use.
    std::size_t TraducirLinea(std::string_view linea, char* destino);
    // Many lines at once, as long as they are ended by CR LF pairs: writes
    // into `destino` (room for `texto.size()` bytes) what translating them
    // line by line and joining the results with CR LF gives, and returns its
    // length. Stops at the end or right before the first CR or LF that is
    // not part of a pair (a CR at the very end counts as such); `avance`
    // tells how far it read and how many pairs it passed.
    struct TAvance {
        std::size_t leidos = 0;
        std::size_t saltos = 0;
    };
    std::size_t TraducirLineasCrLf(std::string_view texto, char* destino, TAvance& avance);
    // The same for lines ended by lone LFs, each written with CR LF after
    // it (room for `2 * texto.size()` bytes); stops right before the first
    // CR.
    std::size_t TraducirLineasLf(std::string_view texto, char* destino, TAvance& avance);

    // Where the run stands, to come back to within the same run (to go over
    // a line again character by character, say).
    struct TMarca {
        std::size_t fase;
        std::size_t traducidos;
        std::size_t perdidos;
        std::size_t primerPerdido;
    };
    TMarca Marca() const noexcept { return {fase_, traducidos_, perdidos_, primerPerdido_}; }
    void VolverA(TMarca marca) noexcept {
        fase_ = marca.fase;
        traducidos_ = marca.traducidos;
        perdidos_ = marca.perdidos;
        primerPerdido_ = marca.primerPerdido;
    }

    // What translating back with the other mode will not restore: the
    // shifted results below 33 (0 included) of the run so far, and the index
    // in the run (every character counts, from 0) of the first of them, or
    // npos when there is none.
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t Perdidos() const noexcept { return perdidos_; }
    std::size_t PrimerPerdido() const noexcept { return primerPerdido_; }
    // Characters translated in the run so far.
    std::size_t Traducidos() const noexcept { return traducidos_; }

    const std::string& Clave() const noexcept { return clave_; }
    // 1-based position of the key character that the next character uses.
    std::size_t PosicionClave() const noexcept;
    TModo ModoActual() const noexcept;

private:
    struct Tabla;

    const Tabla& tabla();
    void avanzar() noexcept { fase_ = fase_ + 1 == ciclo_ ? 0 : fase_ + 1; }
    void traducirEn(std::string_view linea, std::uint8_t* destino, std::size_t& escritos);
    std::size_t traducirLineas(std::string_view texto, char* destino, TAvance& avance, bool crLf);
    // Shifts one block (at most a block's length) where the table has no
    // failing key character, moving `fase` on; `indice` is the block's first
    // character in the run.
    void desplazarBloque(const Tabla& t, const std::uint8_t* entrada, std::size_t largo,
                         std::uint8_t* destino, std::size_t& escritos, std::size_t& fase,
                         std::size_t indice);
    void anotarPerdido(std::size_t indice) noexcept;
    void anotarPerdidos(std::size_t cuantos, const std::uint8_t* bloque, std::size_t largo,
                        const std::uint8_t* delta, std::size_t indice) noexcept;

    std::string clave_;
    TModo modoInicial_ = TModo::moResta;
    // The key position and the mode advance together on every character, so
    // one counter holds both: character j of a run uses key character
    // j mod n, in the starting mode when j is even. It counts modulo `ciclo_`,
    // a multiple of lcm(n, 2) large enough for the whole-line path to step a
    // block at a time without dividing.
    std::size_t fase_ = 0;
    std::size_t ciclo_ = 2;
    std::size_t traducidos_ = 0;
    std::size_t perdidos_ = 0;
    std::size_t primerPerdido_ = npos;
    // Built on the first whole-line call of a run and kept while the key and
    // starting mode stay the same, since the window starts a run on every
    // key press in the key field.
    std::unique_ptr<Tabla> tabla_;
    bool tablaVigente_ = false;
};

} // namespace tarvex
