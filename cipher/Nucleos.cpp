// Picks the kernel set once, by what the processor says it runs.
#include "Nucleos.h"

#include <array>

namespace tarvex::cipher::detail {
namespace {

struct TLista {
    std::array<TNucleos, 3> juegos{};
    std::size_t cuantos = 0;

    TLista() {
        juegos[cuantos++] = portable::kNucleos;
#ifdef TARVEX_X86
        juegos[cuantos++] = sse2::kNucleos;
        if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) {
            juegos[cuantos++] = avx2::kNucleos;
        }
#endif
    }
};

const TLista& lista() noexcept {
    static const TLista kLista;
    return kLista;
}

} // namespace

std::span<const TNucleos> nucleosDisponibles() noexcept {
    return {lista().juegos.data(), lista().cuantos};
}

const TNucleos& nucleos() noexcept {
    return nucleosDisponibles().back();
}

} // namespace tarvex::cipher::detail
