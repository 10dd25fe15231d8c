// What a vector body of x86-64, built once per instruction set with
// TARVEX_ANCHO set to its width in bytes, is named by (the namespace its
// kernels go in and the name it reports), and the vector operations it is
// written with. The engine's kernels and the text pass's share it: the
// operations are in a namespace of their own per width, so that each
// build's copy is its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <immintrin.h>

#if TARVEX_ANCHO == 32
#define TARVEX_ESPACIO avx2
#define TARVEX_NOMBRE "avx2"
#elif TARVEX_ANCHO == 16
#define TARVEX_ESPACIO sse2
#define TARVEX_NOMBRE "sse2"
#else
#error "TARVEX_ANCHO must be 16 or 32"
#endif

namespace tarvex::simd::TARVEX_ESPACIO {

// The few vector operations the kernels of both need, for this width.
struct TVector {
#if TARVEX_ANCHO == 32
    using TRegistro = __m256i;
    static TRegistro cargar(const std::uint8_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const TRegistro*>(p));
    }
    static void guardar(std::uint8_t* p, TRegistro v) {
        _mm256_storeu_si256(reinterpret_cast<TRegistro*>(p), v);
    }
    static TRegistro todos(char c) {
        return _mm256_set1_epi8(c);
    }
    static TRegistro igual(TRegistro a, TRegistro b) {
        return _mm256_cmpeq_epi8(a, b);
    }
    static TRegistro mayor(TRegistro a, TRegistro b) {
        return _mm256_cmpgt_epi8(a, b);
    }
    static TRegistro maximo(TRegistro a, TRegistro b) {
        return _mm256_max_epu8(a, b);
    }
    static TRegistro sumar(TRegistro a, TRegistro b) {
        return _mm256_add_epi8(a, b);
    }
    static TRegistro y(TRegistro a, TRegistro b) {
        return _mm256_and_si256(a, b);
    }
    static TRegistro o(TRegistro a, TRegistro b) {
        return _mm256_or_si256(a, b);
    }
    static TRegistro cero() {
        return _mm256_setzero_si256();
    }
    static TRegistro yNo(TRegistro noA, TRegistro b) {
        return _mm256_andnot_si256(noA, b);
    }
    static unsigned mascara(TRegistro v) {
        return static_cast<unsigned>(_mm256_movemask_epi8(v));
    }
    // `b` where `cual` is set, else `a`.
    static TRegistro elegir(TRegistro a, TRegistro b, TRegistro cual) {
        return _mm256_blendv_epi8(a, b, cual);
    }
    // Every lane one byte up; lane 0 gets 0.
    static TRegistro subir(TRegistro v) {
        return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(v, v, 0x08), 15);
    }
    static std::uint8_t ultimo(TRegistro v) {
        return static_cast<std::uint8_t>(_mm256_extract_epi8(v, 31));
    }
    static TRegistro carriles() {
        return _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    }
#else
    using TRegistro = __m128i;
    static TRegistro cargar(const std::uint8_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const TRegistro*>(p));
    }
    static void guardar(std::uint8_t* p, TRegistro v) {
        _mm_storeu_si128(reinterpret_cast<TRegistro*>(p), v);
    }
    static TRegistro todos(char c) {
        return _mm_set1_epi8(c);
    }
    static TRegistro igual(TRegistro a, TRegistro b) {
        return _mm_cmpeq_epi8(a, b);
    }
    static TRegistro mayor(TRegistro a, TRegistro b) {
        return _mm_cmpgt_epi8(a, b);
    }
    static TRegistro maximo(TRegistro a, TRegistro b) {
        return _mm_max_epu8(a, b);
    }
    static TRegistro sumar(TRegistro a, TRegistro b) {
        return _mm_add_epi8(a, b);
    }
    static TRegistro y(TRegistro a, TRegistro b) {
        return _mm_and_si128(a, b);
    }
    static TRegistro o(TRegistro a, TRegistro b) {
        return _mm_or_si128(a, b);
    }
    static TRegistro cero() {
        return _mm_setzero_si128();
    }
    static TRegistro yNo(TRegistro noA, TRegistro b) {
        return _mm_andnot_si128(noA, b);
    }
    static unsigned mascara(TRegistro v) {
        return static_cast<unsigned>(_mm_movemask_epi8(v));
    }
    static TRegistro elegir(TRegistro a, TRegistro b, TRegistro cual) {
        return _mm_or_si128(_mm_and_si128(cual, b), yNo(cual, a));
    }
    static TRegistro subir(TRegistro v) {
        return _mm_slli_si128(v, 1);
    }
    static std::uint8_t ultimo(TRegistro v) {
        return static_cast<std::uint8_t>(_mm_extract_epi16(v, 7) >> 8);
    }
    static TRegistro carriles() {
        return _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    }
#endif
    static constexpr std::size_t kAncho = TARVEX_ANCHO;
    static constexpr unsigned kUltimoCarril = 1U << (kAncho - 1);
};

} // namespace tarvex::simd::TARVEX_ESPACIO
