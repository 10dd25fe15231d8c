// The vector kernel of the pass over a text, written once for a vector of
// TARVEX_ANCHO bytes: built with 16 (SSE2, which every x86-64 processor
// has) and with 32 (AVX2, compiled with its own target flags). A vector of
// bytes is compared at once with LF, CR, 0 and 26, and its bytes beyond
// ASCII are counted by summing their top bits; only the bytes those find
// are looked at one by one. Nothing inline from the standard library is
// used here, so that no AVX2 copy of it can stand in for the one the rest
// of the program calls.
#include "AnalisisNucleos.h"
#include "AnchoX86.h"

namespace tarvex::core::detail::TARVEX_ESPACIO {
namespace {

#if TARVEX_ANCHO == 32
using TRegistro = __m256i;
TRegistro cargar(const std::uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const TRegistro*>(p));
}
TRegistro todos(char c) {
    return _mm256_set1_epi8(c);
}
TRegistro igual(TRegistro a, TRegistro b) {
    return _mm256_cmpeq_epi8(a, b);
}
TRegistro o(TRegistro a, TRegistro b) {
    return _mm256_or_si256(a, b);
}
unsigned mascara(TRegistro v) {
    return static_cast<unsigned>(_mm256_movemask_epi8(v));
}
// Adds to `suma`'s four 64-bit lanes how many bytes of `v` are beyond ASCII.
TRegistro sumarAltos(TRegistro suma, TRegistro v) {
    const TRegistro altos = _mm256_and_si256(_mm256_srli_epi16(v, 7), todos(1));
    return _mm256_add_epi64(suma, _mm256_sad_epu8(altos, _mm256_setzero_si256()));
}
std::size_t total(TRegistro suma) {
    alignas(32) std::uint64_t carriles[4];
    _mm256_store_si256(reinterpret_cast<TRegistro*>(carriles), suma);
    return static_cast<std::size_t>(carriles[0] + carriles[1] + carriles[2] + carriles[3]);
}
TRegistro cero() {
    return _mm256_setzero_si256();
}
#else
using TRegistro = __m128i;
TRegistro cargar(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const TRegistro*>(p));
}
TRegistro todos(char c) {
    return _mm_set1_epi8(c);
}
TRegistro igual(TRegistro a, TRegistro b) {
    return _mm_cmpeq_epi8(a, b);
}
TRegistro o(TRegistro a, TRegistro b) {
    return _mm_or_si128(a, b);
}
unsigned mascara(TRegistro v) {
    return static_cast<unsigned>(_mm_movemask_epi8(v));
}
TRegistro sumarAltos(TRegistro suma, TRegistro v) {
    const TRegistro altos = _mm_and_si128(_mm_srli_epi16(v, 7), todos(1));
    return _mm_add_epi64(suma, _mm_sad_epu8(altos, _mm_setzero_si128()));
}
std::size_t total(TRegistro suma) {
    alignas(16) std::uint64_t carriles[2];
    _mm_store_si128(reinterpret_cast<TRegistro*>(carriles), suma);
    return static_cast<std::size_t>(carriles[0] + carriles[1]);
}
TRegistro cero() {
    return _mm_setzero_si128();
}
#endif

constexpr std::size_t kAncho = TARVEX_ANCHO;

std::size_t analizar(const std::uint8_t* texto, std::size_t desde, std::size_t hasta,
                     std::size_t leidos, std::uint32_t* saltos, TEstadoDeAnalisis& e) {
    std::size_t n = 0;
    std::size_t i = desde;
    const TRegistro lf = todos('\n');
    const TRegistro cr = todos('\r');
    const TRegistro nulo = todos('\0');
    const TRegistro fin = todos('\x1A');
    TRegistro suma = cero();
    for (; i + kAncho <= hasta; i += kAncho) {
        const TRegistro v = cargar(texto + i);
        suma = sumarAltos(suma, v);
        unsigned raros =
            mascara(o(o(igual(v, lf), igual(v, cr)), o(igual(v, nulo), igual(v, fin))));
        for (; raros != 0; raros &= raros - 1) {
            n += anotarByte(texto, i + static_cast<unsigned>(__builtin_ctz(raros)), leidos,
                            saltos + n, e);
        }
        unsigned altos = mascara(v);
        for (; altos != 0; altos &= altos - 1) {
            validarEn(texto, i + static_cast<unsigned>(__builtin_ctz(altos)), leidos, e);
        }
    }
    e.altos += total(suma);
    return n + analizarBytes(texto, i, hasta, leidos, saltos + n, e);
}

} // namespace

const TNucleoDeAnalisis kAnalisis{TARVEX_NOMBRE, analizar};

} // namespace tarvex::core::detail::TARVEX_ESPACIO
