// The line cipher: a keyed shift of byte codes that lowers and raises them
// alternately by the decimal digits of a key. Standard library only, so that
// the window, the command-line tool and the tests share the same engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvex::cipher {

// The rule, for every part of the program that needs to know it.
//
// Codes from 33 ("!") up are shifted by the key digit; lower codes (control
// codes, tab, blank) pass unchanged and still take their key position.
inline constexpr std::uint8_t kPrimerDesplazado = 33;
constexpr bool seDesplaza(std::uint8_t c) noexcept {
    return c >= kPrimerDesplazado;
}
// A shifted character whose result falls below 33 is lost ("perdido"): on
// the way back the result passes unchanged, so that character alone does
// not come back.
constexpr bool esPerdido(std::uint8_t resultado) noexcept {
    return resultado < kPrimerDesplazado;
}
// A result of 0 (a shifted one, or a byte 0 of the text) is left out of the
// translated line ("quitado"). It took a key position and a flip that the
// way back no longer sees, so nothing after it in the run comes back.
inline constexpr std::uint8_t kQuitado = 0;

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
    // `posicion` is where the character stands in the key, from 1.
    EClaveNoNumerica(char caracterClave, std::size_t posicion);
    char caracterClave() const noexcept { return caracter_; }
    std::size_t posicionEnLaClave() const noexcept { return posicion_; }

private:
    char caracter_;
    std::size_t posicion_;
};

// A place in a text: line and column, both from 1, the column counting the
// bytes of its line. {0, 0} is nowhere.
struct TPosicion {
    std::size_t linea = 0;
    std::size_t columna = 0;

    explicit operator bool() const noexcept { return linea != 0; }
    bool operator==(const TPosicion&) const = default;
};

// What a run has done so far, as every front end reports it.
struct TInforme {
    // Characters translated (line breaks are not characters).
    std::size_t traducidos = 0;
    // Whether some character was lowered: one of code 33 or more met in
    // mode moResta.
    bool bajado = false;
    // Characters lost alone before the first quitado (or in the whole run
    // when there is none).
    std::size_t perdidos = 0;
    // The first character that will not come back, lost or quitado.
    TPosicion primerPerdido;
    // The first result of 0 left out; nothing after it comes back.
    TPosicion quitado;
    // On a key failure, the character it stopped at, and where its line
    // begins among all the bytes the run's text calls were given.
    TPosicion fallo;
    std::size_t inicioDeLineaDelFallo = 0;

    // Translated back with the same key and the other mode, the text comes
    // back exactly (line breaks as CR LF).
    bool vuelve() const noexcept { return !primerPerdido; }
};

namespace detail {
struct TNucleos;
}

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
    // Lets go of the key: it and all that was made from it are wiped. The
    // report stays; translating again takes an Iniciar first.
    void olvidar() noexcept;

    // Translates one byte under the current state and advances it. Throws
    // EClaveNoNumerica, leaving the state as it was, when the key character
    // it needs is not a digit. This is the reference for everything else.
    std::uint8_t TraducirCaracter(std::uint8_t c);

    // Translates `linea` and appends the results to `salida`, leaving out
    // quitados (which still consume their key position and flip). On a
    // failure at the k-th character `salida` holds the results of the first
    // k-1 and the state stands at the failing character. `linea` must not
    // point into `salida`. For the report each call is one line.
    void TraducirLinea(std::string_view linea, std::string& salida);

    // How far a text has gone: bytes read of it, bytes written for it;
    // for a whole text, also how long `salida` may be made before the next
    // `avance` (past its room, that moves it).
    struct TAvance {
        std::size_t leidos = 0;
        std::size_t escritos = 0;
        std::size_t proximo = 0;
    };

    // A whole text: its lines end at CR LF pairs, lone CRs or lone LFs, and
    // each is translated and written with CR LF after it, the last one
    // included; an empty text gives nothing. Appends to `salida`. It goes
    // a piece of kPieza bytes at a time, and after each `avance` hears how
    // many bytes of `texto` are done and how many of `salida` are written
    // for good (what it held before included), so that the caller can look
    // at them while they are still in the processor's cache; the bytes of
    // `salida` beyond those are not yet the translation's. `avance` may
    // throw to stop the run.
    static constexpr std::size_t kPieza = std::size_t{1} << 20;
    void traducirTexto(std::string_view texto, std::string& salida,
                       const std::function<void(TAvance)>& avance = {});

    // The same a chunk at a time, for texts that stream in: the chunks of
    // one text are given in order, then terminarTexto. A chunk may end
    // anywhere, inside a CR LF pair too. Writes into `destino` at most
    // `capacidad` bytes (at least 2) and says how much of `trozo` it took
    // and how much it wrote; what it did not take comes again in the next
    // call.
    TAvance traducirTrozo(std::string_view trozo, char* destino, std::size_t capacidad);
    // Ends the text: the break of a last line without one (room for 2
    // bytes); returns how many bytes it wrote.
    std::size_t terminarTexto(char* destino);

    // The run so far; after a failure too.
    const TInforme& informe() const noexcept { return informe_; }
    // Where the next character of the text stands.
    TPosicion posicionActual() const noexcept { return {linea_, columna_ + 1}; }

    const std::string& Clave() const noexcept { return clave_; }
    // 1-based position of the key character that the next character uses.
    std::size_t PosicionClave() const noexcept;
    TModo ModoActual() const noexcept;

private:
    struct TTabla;

    const TTabla& tabla();
    bool restaEn(std::size_t fase) const noexcept {
        return (fase % 2 == 0) == (modoInicial_ == TModo::moResta);
    }
    void avanzar(std::size_t cuantos) noexcept {
        fase_ += cuantos; // never more than a cycle at a time
        fase_ -= fase_ >= ciclo_ ? ciclo_ : 0;
    }
    // A piece of one line, no breaks in it, at the current state.
    void traducirTramo(const std::uint8_t* entrada, std::size_t largo, std::uint8_t* destino,
                       std::size_t& escritos);
    void traducirTramoConFallos(const TTabla& t, const std::uint8_t* entrada, std::size_t largo,
                                std::uint8_t* destino, std::size_t& escritos);
    // One block of a line through the vector kernel.
    void desplazarBloque(const TTabla& t, const std::uint8_t* entrada, std::size_t largo,
                         std::uint8_t* destino, std::size_t& escritos);
    // As much of the `largo` bytes of `entrada` from `desde` as the break
    // kernel of the current kind takes; returns how many.
    std::size_t deUnaVez(const TTabla& t, const std::uint8_t* entrada, std::size_t desde,
                         std::size_t largo, std::uint8_t* salida, std::size_t& escritos);
    void saltoDeLinea(std::size_t largoDelSalto) noexcept;
    // The report's part in character `c`, whose result is `r`, at `columna`.
    void anotar(std::uint8_t c, std::uint8_t r, std::size_t columna) noexcept;
    // Whether a character of `texto` (breaks take no phase) is lowered.
    void buscarBajado(const std::uint8_t* texto, std::size_t largo) noexcept;

    std::string clave_;
    TModo modoInicial_ = TModo::moResta;
    const detail::TNucleos* nucleos_;
    // The key position and the mode advance together on every character, so
    // one counter holds both: character j of a run uses key character
    // j mod n, in the starting mode when j is even. It counts modulo `ciclo_`,
    // a multiple of lcm(n, 2) large enough for the whole-line path to step a
    // block at a time without dividing.
    std::size_t fase_ = 0;
    std::size_t ciclo_ = 2;
    TInforme informe_;
    // Where the run stands in its text: the current line, the bytes of it
    // done, and where it begins among all the bytes given so far.
    std::size_t linea_ = 1;
    std::size_t columna_ = 0;
    std::size_t dados_ = 0;
    std::size_t inicioDeLinea_ = 0;
    bool crPendiente_ = false;  // the last chunk ended in a CR
    bool ultimoEsSalto_ = true; // nothing yet, or a break last
    bool saltosCrLf_ = true;    // the last break was a CR LF pair
    // Built on the first whole-line call of a run and kept while the key and
    // starting mode stay the same, since the window starts a run on every
    // key press in the key field.
    std::unique_ptr<TTabla> tabla_;
    bool tablaVigente_ = false;
};

} // namespace tarvex::cipher
