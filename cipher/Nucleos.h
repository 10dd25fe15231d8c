// The inner loops of the engine, one set per instruction set: a portable
// one, and on x86-64 the same vector body built for SSE2 and for AVX2. The
// set this processor runs best is chosen once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tarvex::cipher::detail {

// Translates `largo` bytes of one line, byte i shifted by `delta[i]` (mod
// 256) when it is shifted at all, into `salida` (room for `largo` bytes),
// leaving out quitados; returns how many bytes it wrote. Adds to `*perdidos`
// the perdidos among them, quitados included.
using TDesplazar = std::size_t (*)(const std::uint8_t* entrada, std::size_t largo,
                                   const std::uint8_t* delta, std::uint8_t* salida,
                                   std::size_t* perdidos);

// Whole texts whose lines all end the same way, a group of bytes at a time:
// the breaks pass and take no delta, so the k-th byte that is not part of a
// break is shifted by `delta[k]`.
//  - crLf: lines ended by CR LF pairs, written at the same offsets.
//  - lf: lines ended by lone LFs, written with a CR before every LF (room
//    for `2 * largo` bytes).
// A kernel stops before the first group that holds any other CR or LF or a
// quitado (those need the line path), or a perdido when `pararEnPerdido`
// (so that the caller can place the first one), and before a CR whose LF
// lies past `largo`. `delta` must be readable from `kAdelantoDelta` bytes
// before it to `largo` bytes after.
struct TTramo {
    std::size_t leidos = 0;   // bytes of `entrada` done, breaks included
    std::size_t escritos = 0; // bytes of `salida` that they gave
    std::size_t saltos = 0;   // line breaks among them
    std::size_t perdidos = 0; // perdidos among them
};
using TSaltos = TTramo (*)(const std::uint8_t* entrada, std::size_t largo,
                           const std::uint8_t* delta, std::uint8_t* salida, bool pararEnPerdido);
inline constexpr std::size_t kAdelantoDelta = 64;

// The offset of the first CR or LF among `largo` bytes, or `largo`.
using TBuscarSalto = std::size_t (*)(const std::uint8_t* texto, std::size_t largo);

struct TNucleos {
    const char* nombre;
    std::size_t grupo; // bytes a break kernel takes at a time
    TDesplazar desplazar;
    TSaltos crLf;
    TSaltos lf;
    TBuscarSalto buscarSalto;
};

// The best set for this processor.
const TNucleos& nucleos() noexcept;
// Every set this processor can run, the portable one first; the tests hold
// each to the portable one.
std::span<const TNucleos> nucleosDisponibles() noexcept;

// The sets themselves, for the dispatcher.
namespace portable {
extern const TNucleos kNucleos;
}
namespace sse2 {
extern const TNucleos kNucleos;
}
namespace avx2 {
extern const TNucleos kNucleos;
}

} // namespace tarvex::cipher::detail
