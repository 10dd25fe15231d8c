// What one pass over a text's bytes finds out, for a pane to take the text
// as it is: where its line feeds are (the line index), whether every CR and
// LF is one half of a CR LF pair, where its first byte 0 and its first
// byte 26 are, how many bytes are beyond ASCII and whether the bytes are
// valid UTF-8. The pass can follow a file as it is read, piece by piece, so
// that each piece is looked at while it is still in the processor's cache;
// its inner loop is in kernels per instruction set (AnalisisNucleos.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::core {

struct THechos {
    static constexpr std::size_t kNinguno = std::string::npos;

    std::vector<std::uint32_t> saltos; // the offset of every LF
    std::size_t cero = kNinguno;
    std::size_t finDeArchivo = kNinguno; // the first byte 26
    std::size_t altos = 0;
    bool soloPares = true;
    bool utf8 = true;
};

class TAnalisis {
public:
    // `previsto`: how long the text is expected to be, so that the line
    // index grows to its size once instead of by doubling.
    explicit TAnalisis(std::size_t previsto = 0);

    // The first `leidos` bytes at `texto` are there: what was not looked at
    // yet is, but for the last few, which a byte still to come may change
    // (a CR before an LF, a character cut in two). `texto` may move between
    // calls (a buffer that grew), its bytes the same.
    void agregar(const char* texto, std::size_t leidos);
    // The text is whole, `total` bytes: the rest is looked at.
    THechos terminar(const char* texto, std::size_t total);

private:
    void mirar(const char* texto, std::size_t hasta, std::size_t leidos);

    THechos hechos_;
    std::size_t previsto_;
    std::size_t visto_ = 0;
    std::size_t validado_ = 0;
    std::vector<std::uint32_t> bloque_;
};

// The whole of `texto` at once.
THechos analizar(std::string_view texto);

} // namespace tarvex::core
