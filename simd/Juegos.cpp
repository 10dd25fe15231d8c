// Asks the processor once what it runs.
#include "simd/Juegos.h"

namespace tarvex::simd {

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

} // namespace tarvex::simd
