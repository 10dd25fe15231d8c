// Translation of a text as it streams in, chunk by chunk, giving exactly the
// bytes that the window saves for the same file: the text up to its first
// byte 0, every line translated and followed by CR LF.
#pragma once

#include "cipher/Traductor.h"
#include "core/Buffer.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tarvex::core {

class TFlujo {
public:
    using TEscritor = std::function<void(std::string_view)>;
    // How each line ends in the output: CR LF, as the window saves it, or
    // LF alone, as Unix texts do.
    enum class TSaltos { CrLf, Lf };
    static constexpr std::size_t kPieza = std::size_t{1} << 18;

    // `traductor` must have a run started; `escribir` gets the output in
    // pieces of up to `pieza` bytes (at least 64).
    TFlujo(cipher::TTraductor& traductor, TEscritor escribir, TSaltos saltos = TSaltos::CrLf,
           std::size_t pieza = kPieza);

    // The next bytes of the text; nothing from a byte 0 on. Throws what the
    // cipher throws.
    void agregar(std::string_view trozo);
    // The end of the text: the last line gets its break, the rest goes out.
    void terminar();

    // Where a byte 0 ended the text (the rest is left out), or nowhere.
    cipher::TPosicion corte() const noexcept { return corte_; }

private:
    void vaciar();

    cipher::TTraductor& traductor_;
    TEscritor escribir_;
    TSaltos saltos_;
    TBuffer salida_; // sized ahead; `lleno_` bytes of it are output
    std::size_t lleno_ = 0;
    cipher::TPosicion corte_;
};

} // namespace tarvex::core
