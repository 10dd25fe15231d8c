// Translation of a text as it streams in, chunk by chunk, giving exactly the
// bytes that the window saves for the same file: the text up to its first
// byte 0, every CR LF pair, lone CR and lone LF a CR LF, every line
// translated and followed by CR LF.
#pragma once

#include "Traductor.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tarvex::cli {

class TFlujo {
public:
    using Escritor = std::function<void(std::string_view)>;

    // `traductor` must have a run started; `escribir` gets the output in
    // pieces of up to `pieza` bytes (at least 64).
    TFlujo(TTraductor& traductor, Escritor escribir, std::size_t pieza = 1U << 18);

    // The next bytes of the text. Throws what the cipher throws.
    void Agregar(std::string_view trozo);
    // The end of the text: the last line gets its break, the rest goes out.
    void Terminar();

    // Where the first character that will not come back stands (from 1);
    // 0 while there is none.
    std::size_t lineaDelPrimerPerdido() const noexcept { return lineaPerdido_; }
    std::size_t columnaDelPrimerPerdido() const noexcept { return columnaPerdido_; }

private:
    std::size_t deUnaVez(std::string_view trozo, std::size_t desde);
    void poner(std::string_view bytes);
    void vaciar();

    TTraductor& traductor_;
    Escritor escribir_;
    std::string salida_; // sized ahead; `lleno_` bytes of it are output
    std::size_t lleno_ = 0;
    bool cortado_ = false;      // a byte 0 ended the text
    bool crPendiente_ = false;  // the last chunk ended in a CR
    bool ultimoEsSalto_ = true; // nothing yet, or a break last
    std::size_t linea_ = 1;
    std::size_t columna_ = 1;
    std::size_t lineaPerdido_ = 0;
    std::size_t columnaPerdido_ = 0;
};

} // namespace tarvex::cli
