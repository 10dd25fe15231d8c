// Picks the kernel set once, by what the processor says it runs.
#include "cipher/Nucleos.h"

#include "simd/Juegos.h"

#include <array>

namespace tarvex::cipher::detail {

std::span<const TNucleos> nucleosDisponibles() noexcept {
    static const std::array kTodos{portable::kNucleos,
#ifdef TARVEX_X86
                                   sse2::kNucleos, avx2::kNucleos
#endif
    };
    return std::span<const TNucleos>(kTodos).first(simd::juegosQueCorre());
}

const TNucleos& nucleos() noexcept {
    return nucleosDisponibles().back();
}

} // namespace tarvex::cipher::detail
