// Picks the kernel set once, by what the processor says it runs.
#include "Nucleos.h"

#include <array>

namespace tarvex::cipher::detail {

std::size_t juegosQueCorre() noexcept {
#ifdef TARVEX_X86
    // The AVX2 kernels count with the popcount instruction too, which
    // every processor with AVX2 has.
    static const std::size_t kCuantos =
        __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") ? 3 : 2;
    return kCuantos;
#else
    return 1;
#endif
}

std::span<const TNucleos> nucleosDisponibles() noexcept {
    static const std::array kTodos{portable::kNucleos,
#ifdef TARVEX_X86
                                   sse2::kNucleos, avx2::kNucleos
#endif
    };
    return std::span<const TNucleos>(kTodos).first(juegosQueCorre());
}

const TNucleos& nucleos() noexcept {
    return nucleosDisponibles().back();
}

} // namespace tarvex::cipher::detail
