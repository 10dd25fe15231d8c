// The UTF-8 check of the pass over a text in AVX2, over whole vectors, by
// the table lookups of Keiser and Lemire ("Validating UTF-8 in less than
// one instruction per byte", 2021). Included by the AVX2 build of the
// pass's vector kernel (AnalisisX86.cpp) only, which has the flags for it.
#pragma once

#include "core/AnalisisNucleos.h"

#include <immintrin.h>

namespace tarvex::core::detail::avx2 {
namespace {

// The ways a byte and the one before it can be wrong.
constexpr std::uint8_t kCorto = 1 << 0;         // a lead, then no continuation
constexpr std::uint8_t kLargo = 1 << 1;         // a continuation after ASCII
constexpr std::uint8_t kSobrelargo3 = 1 << 2;   // E0 80..9F
constexpr std::uint8_t kDemasiado = 1 << 3;     // beyond U+10FFFF
constexpr std::uint8_t kSustituto = 1 << 4;     // ED A0..BF
constexpr std::uint8_t kSobrelargo2 = 1 << 5;   // C0 or C1
constexpr std::uint8_t kDemasiado1000 = 1 << 6; // F5..FF 80..8F
constexpr std::uint8_t kSobrelargo4 = 1 << 6;   // F0 80..8F
constexpr std::uint8_t kDosSeguidas = 1 << 7;   // a continuation after one
constexpr std::uint8_t kAcarreo = kCorto | kLargo | kDosSeguidas;
// The tables, by the high half of the byte before, by its low half, and by
// the high half of the byte itself.
// clang-format off
constexpr std::uint8_t kAltaAntes[16] = {
    kLargo, kLargo, kLargo, kLargo, kLargo, kLargo, kLargo, kLargo,
    kDosSeguidas, kDosSeguidas, kDosSeguidas, kDosSeguidas,
    kCorto | kSobrelargo2, kCorto, kCorto | kSobrelargo3 | kSustituto,
    kCorto | kDemasiado | kDemasiado1000 | kSobrelargo4};
constexpr std::uint8_t kGrande = kAcarreo | kDemasiado | kDemasiado1000;
constexpr std::uint8_t kBajaAntes[16] = {
    kAcarreo | kSobrelargo3 | kSobrelargo2 | kSobrelargo4, kAcarreo | kSobrelargo2,
    kAcarreo, kAcarreo, kAcarreo | kDemasiado,
    kGrande, kGrande, kGrande, kGrande, kGrande, kGrande, kGrande, kGrande,
    kGrande | kSustituto, kGrande, kGrande};
constexpr std::uint8_t kSeguida = kLargo | kSobrelargo2 | kDosSeguidas;
constexpr std::uint8_t kAltaEste[16] = {
    kCorto, kCorto, kCorto, kCorto, kCorto, kCorto, kCorto, kCorto,
    kSeguida | kSobrelargo3 | kDemasiado1000 | kSobrelargo4,
    kSeguida | kSobrelargo3 | kDemasiado,
    kSeguida | kSustituto | kDemasiado,
    kSeguida | kSustituto | kDemasiado,
    kCorto, kCorto, kCorto, kCorto};
// clang-format on

// The UTF-8 check over whole vectors. Each byte is judged with the three
// before it: the high and low halves of the one before and the high half
// of itself pick, from three tables of 16, the ways the pair can be wrong;
// a byte that must be the second or third continuation of a character
// comes from the two and three before. Whatever a lookup leaves is an
// error, gathered until the end of the stretch.
class TValidadorUtf8 {
public:
    TValidadorUtf8(const std::uint8_t* texto, std::size_t desde, const TEstadoDeAnalisis& e)
        : activo_(e.utf8) {
        // A character that began before `desde` and was checked on into it
        // is judged with its first bytes; otherwise `desde` starts one.
        alignas(32) std::uint8_t antes[32] = {};
        if (e.validado > desde) {
            for (std::size_t k = 1; k <= 3 && k <= desde; ++k) {
                antes[32 - k] = texto[desde - k];
            }
        }
        previo_ = _mm256_load_si256(reinterpret_cast<const __m256i*>(antes));
        incompleto_ = incompleto(previo_);
    }

    void mirar(const std::uint8_t* /*texto*/, std::size_t /*i*/, const __m256i* v,
               std::uint64_t altos, std::size_t /*leidos*/, TEstadoDeAnalisis& e) {
        if (!activo_) {
            return;
        }
        if (altos == 0) {
            // All ASCII: only a character left open before it is wrong.
            error_ = _mm256_or_si256(error_, incompleto_);
            incompleto_ = _mm256_setzero_si256();
            previo_ = v[1];
        } else {
            for (std::size_t k = 0; k < 2; ++k) {
                error_ = _mm256_or_si256(error_, errores(v[k], previo_));
                previo_ = v[k];
            }
            incompleto_ = incompleto(previo_);
        }
        if (_mm256_testz_si256(error_, error_) == 0) {
            e.utf8 = false;
            activo_ = false;
        }
    }

    // The vectors stopped at `i`: a character that begins in its last three
    // bytes and goes on past them is checked as a whole, so that the bytes
    // after `i`, a byte at a time, take up from where it ends.
    void terminar(const std::uint8_t* texto, std::size_t desde, std::size_t i, std::size_t leidos,
                  TEstadoDeAnalisis& e) const {
        if (!activo_ || i == desde) {
            return;
        }
        for (std::size_t k = i - 1; k + 3 >= i; --k) {
            const std::uint8_t b = texto[k];
            if (b >= 0xC0) {
                const std::size_t largo = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
                if (k + largo > i) {
                    validarEn(texto, k, leidos, e);
                    return;
                }
                break;
            }
        }
        e.validado = e.validado > i ? e.validado : i;
    }

private:
    static __m256i tabla(const std::uint8_t (&t)[16]) {
        const __m256i mitad =
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)));
        return _mm256_permute2x128_si256(mitad, mitad, 0x00);
    }
    static __m256i altaMitad(__m256i v) {
        return _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F));
    }
    // The bytes `n` places before each of `v`'s, `previo` holding those
    // before `v`.
    template <int N> static __m256i anteriores(__m256i v, __m256i previo) {
        return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(previo, v, 0x21), 16 - N);
    }
    // A lead byte in the last three that its character does not fit in.
    static __m256i incompleto(__m256i v) {
        const __m256i maximo =
            _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                             -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xEF),
                             static_cast<char>(0xDF), static_cast<char>(0xBF));
        return _mm256_subs_epu8(v, maximo);
    }

    __m256i errores(__m256i v, __m256i previo) const {
        const __m256i uno = anteriores<1>(v, previo);
        const __m256i casos = _mm256_and_si256(
            _mm256_and_si256(
                _mm256_shuffle_epi8(altaAntes_, altaMitad(uno)),
                _mm256_shuffle_epi8(bajaAntes_, _mm256_and_si256(uno, _mm256_set1_epi8(0x0F)))),
            _mm256_shuffle_epi8(altaEste_, altaMitad(v)));
        // Only after E0..FF two back, or F0..FF three back, is a byte the
        // second or third continuation of its character.
        const __m256i tercero = _mm256_subs_epu8(anteriores<2>(v, previo),
                                                 _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
        const __m256i cuarto = _mm256_subs_epu8(anteriores<3>(v, previo),
                                                _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
        const __m256i debeSeguir = _mm256_and_si256(_mm256_or_si256(tercero, cuarto),
                                                    _mm256_set1_epi8(static_cast<char>(0x80)));
        return _mm256_xor_si256(debeSeguir, casos);
    }

    __m256i altaAntes_ = tabla(kAltaAntes);
    __m256i bajaAntes_ = tabla(kBajaAntes);
    __m256i altaEste_ = tabla(kAltaEste);
    bool activo_;
    __m256i previo_;
    __m256i incompleto_;
    __m256i error_ = _mm256_setzero_si256();
};

} // namespace
} // namespace tarvex::core::detail::avx2
