// The inner loop of the one pass over a text (Analisis.h), one kernel per
// instruction set: a portable one, and one vector body built for SSE2 and
// for AVX2 with their own flags (AnalisisX86.cpp), picked once at start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tarvex::core::detail {

// What a kernel carries from one stretch of the text to the next.
struct TEstadoDeAnalisis {
    std::size_t altos = 0;
    std::size_t cero;
    std::size_t finDeArchivo;
    // Every byte before this one is known to be part of valid UTF-8.
    std::size_t validado = 0;
    bool soloPares = true;
    bool utf8 = true;
};

// Looks at bytes [desde, hasta) of `texto`, of which the first `leidos`
// may be read (the neighbours of a CR, the rest of a character), and writes
// the offset of each LF into `saltos` (a text under 4 GiB), which has room
// for hasta - desde;
// returns how many it wrote.
using TAnalizar = std::size_t (*)(const std::uint8_t* texto, std::size_t desde, std::size_t hasta,
                                  std::size_t leidos, std::uint32_t* saltos, TEstadoDeAnalisis& e);

struct TNucleoDeAnalisis {
    const char* nombre;
    TAnalizar analizar;
};

namespace portable {
extern const TNucleoDeAnalisis kAnalisis;
}
namespace sse2 {
extern const TNucleoDeAnalisis kAnalisis;
}
namespace avx2 {
extern const TNucleoDeAnalisis kAnalisis;
}

// The kernels this processor runs, the portable one first, and the best.
std::span<const TNucleoDeAnalisis> analisisDisponibles() noexcept;
const TNucleoDeAnalisis& analisis() noexcept;

// How long the valid UTF-8 character at `p` is, with `quedan` bytes there;
// 0 when none starts there. Static, so each kernel's unit has its own copy
// built with its own flags.
static inline std::size_t secuenciaUtf8(const std::uint8_t* p, std::size_t quedan) noexcept {
    const std::uint8_t b = p[0];
    const auto cola = [&](std::size_t i, std::uint8_t menor, std::uint8_t mayor) {
        return i < quedan && p[i] >= menor && p[i] <= mayor;
    };
    if (b < 0x80) {
        return 1;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        return cola(1, 0x80, 0xBF) ? 2 : 0;
    }
    if (b >= 0xE0 && b <= 0xEF) {
        return cola(1, b == 0xE0 ? 0xA0 : 0x80, b == 0xED ? 0x9F : 0xBF) && cola(2, 0x80, 0xBF) ? 3
                                                                                                : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        return cola(1, b == 0xF0 ? 0x90 : 0x80, b == 0xF4 ? 0x8F : 0xBF) && cola(2, 0x80, 0xBF) &&
                       cola(3, 0x80, 0xBF)
                   ? 4
                   : 0;
    }
    return 0;
}

// The byte at `i`, beyond ASCII, looked at for UTF-8: a character starting
// there is checked, one already checked is passed.
static inline void validarEn(const std::uint8_t* texto, std::size_t i, std::size_t leidos,
                             TEstadoDeAnalisis& e) noexcept {
    if (i < e.validado || !e.utf8) {
        return;
    }
    const std::size_t largo = secuenciaUtf8(texto + i, leidos - i);
    if (largo == 0) {
        e.utf8 = false;
    }
    e.validado = i + largo;
}

// One byte at `i` that is not beyond ASCII, as every kernel sees it.
static inline std::size_t anotarByte(const std::uint8_t* texto, std::size_t i, std::size_t leidos,
                                     std::uint32_t* saltos, TEstadoDeAnalisis& e) noexcept {
    const std::uint8_t b = texto[i];
    if (b == '\n') {
        if (i == 0 || texto[i - 1] != '\r') {
            e.soloPares = false;
        }
        *saltos = static_cast<std::uint32_t>(i);
        return 1;
    }
    if (b == '\r') {
        if (i + 1 >= leidos || texto[i + 1] != '\n') {
            e.soloPares = false;
        }
    } else if (b == 0) {
        e.cero = e.cero < i ? e.cero : i;
    } else if (b == 26) {
        e.finDeArchivo = e.finDeArchivo < i ? e.finDeArchivo : i;
    }
    return 0;
}

// Bytes [desde, hasta) a byte at a time: the portable kernel, and the
// tail a vector kernel leaves.
static inline std::size_t analizarBytes(const std::uint8_t* texto, std::size_t desde,
                                        std::size_t hasta, std::size_t leidos,
                                        std::uint32_t* saltos, TEstadoDeAnalisis& e) noexcept {
    std::size_t n = 0;
    for (std::size_t i = desde; i < hasta; ++i) {
        if (texto[i] >= 0x80) {
            ++e.altos;
            validarEn(texto, i, leidos, e);
        } else {
            n += anotarByte(texto, i, leidos, saltos + n, e);
        }
    }
    return n;
}

} // namespace tarvex::core::detail
