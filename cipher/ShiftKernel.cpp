#include "ShiftKernel.h"

#include <array>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TARVEX_X86_KERNELS 1
#include <immintrin.h>
#endif

namespace tarvex::detail {
namespace {

constexpr std::uint8_t kFirstShifted = 33;

std::size_t shiftPlain(const std::uint8_t* in, std::size_t len, const std::uint8_t* delta,
                       std::uint8_t* out, std::size_t* lost) {
    std::size_t written = 0;
    std::size_t below = 0;
    for (std::size_t i = 0; i < len; ++i) {
        const std::uint8_t c = in[i];
        const bool shifted = c >= kFirstShifted;
        const auto r = static_cast<std::uint8_t>(c + (shifted ? delta[i] : 0));
        out[written] = r;
        written += r != 0 ? 1 : 0;
        below += shifted && r < kFirstShifted ? 1 : 0;
    }
    *lost += below;
    return written;
}

#ifdef TARVEX_X86_KERNELS

// A vector's results were stored whole at `out`; squeeze out its zero bytes.
std::size_t dropZeros(std::uint8_t* out, std::size_t width) {
    std::size_t kept = 0;
    for (std::size_t k = 0; k < width; ++k) {
        out[kept] = out[k];
        kept += out[k] != 0 ? 1 : 0;
    }
    return kept;
}

// Lanes shifted to a result below 33, as a bit mask.
int lostMask(__m128i shifted, __m128i r, __m128i threshold) {
    const __m128i high = _mm_cmpeq_epi8(_mm_max_epu8(r, threshold), r);
    return _mm_movemask_epi8(_mm_andnot_si128(high, shifted));
}

std::size_t shiftSse2(const std::uint8_t* in, std::size_t len, const std::uint8_t* delta,
                      std::uint8_t* out, std::size_t* lost) {
    const __m128i threshold = _mm_set1_epi8(static_cast<char>(kFirstShifted));
    const __m128i zero = _mm_setzero_si128();
    std::size_t written = 0;
    // Counted here, not through `lost`, which may alias `out`.
    std::size_t below = 0;
    std::size_t i = 0;
    for (; i + 16 <= len; i += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(delta + i));
        const __m128i shifted = _mm_cmpeq_epi8(_mm_max_epu8(c, threshold), c);
        const __m128i r = _mm_add_epi8(c, _mm_and_si128(d, shifted));
        below += static_cast<std::size_t>(__builtin_popcount(lostMask(shifted, r, threshold)));
        // Nothing written so far is ahead of what was read, so the store
        // stays inside the `len` bytes of `out`.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + written), r);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(r, zero)) == 0) {
            written += 16;
        } else {
            written += dropZeros(out + written, 16);
        }
    }
    if (i < len && len >= 16 && written == i) {
        // Nothing dropped so far: redo the last 16 bytes as one vector and
        // store it over the results it shares with the loop, which are the
        // same bytes.
        const std::size_t s = len - 16;
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + s));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(delta + s));
        const __m128i shifted = _mm_cmpeq_epi8(_mm_max_epu8(c, threshold), c);
        const __m128i r = _mm_add_epi8(c, _mm_and_si128(d, shifted));
        const auto zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(r, zero)));
        if ((zeros >> (i - s)) == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + s), r);
            const auto tail = static_cast<unsigned>(lostMask(shifted, r, threshold));
            *lost += below + static_cast<std::size_t>(__builtin_popcount(tail >> (i - s)));
            return len;
        }
    }
    *lost += below;
    return written + shiftPlain(in + i, len - i, delta + i, out + written, lost);
}

__attribute__((target("avx2,popcnt"))) unsigned lostMask(__m256i shifted, __m256i r,
                                                         __m256i threshold) {
    const __m256i high = _mm256_cmpeq_epi8(_mm256_max_epu8(r, threshold), r);
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_andnot_si256(high, shifted)));
}

__attribute__((target("avx2,popcnt"))) std::size_t shiftAvx2(const std::uint8_t* in,
                                                             std::size_t len,
                                                             const std::uint8_t* delta,
                                                             std::uint8_t* out, std::size_t* lost) {
    const __m256i threshold = _mm256_set1_epi8(static_cast<char>(kFirstShifted));
    const __m256i zero = _mm256_setzero_si256();
    std::size_t written = 0;
    std::size_t below = 0;
    std::size_t i = 0;
    for (; i + 32 <= len; i += 32) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(delta + i));
        const __m256i shifted = _mm256_cmpeq_epi8(_mm256_max_epu8(c, threshold), c);
        const __m256i r = _mm256_add_epi8(c, _mm256_and_si256(d, shifted));
        below += static_cast<std::size_t>(__builtin_popcount(lostMask(shifted, r, threshold)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + written), r);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(r, zero)) == 0) {
            written += 32;
        } else {
            written += dropZeros(out + written, 32);
        }
    }
    if (i < len && len >= 32 && written == i) {
        // As in the SSE2 kernel: the last 32 bytes as one overlapping vector.
        const std::size_t s = len - 32;
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + s));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(delta + s));
        const __m256i shifted = _mm256_cmpeq_epi8(_mm256_max_epu8(c, threshold), c);
        const __m256i r = _mm256_add_epi8(c, _mm256_and_si256(d, shifted));
        const auto zeros = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(r, zero)));
        if ((zeros >> (i - s)) == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + s), r);
            *lost += below + static_cast<std::size_t>(
                                 __builtin_popcount(lostMask(shifted, r, threshold) >> (i - s)));
            return len;
        }
    }
    *lost += below;
    return written + shiftSse2(in + i, len - i, delta + i, out + written, lost);
}

#endif

struct KernelList {
    std::array<NamedKernel, 3> kernels{};
    std::size_t count = 0;

    KernelList() {
        kernels[count++] = {"plain", shiftPlain};
#ifdef TARVEX_X86_KERNELS
        kernels[count++] = {"sse2", shiftSse2};
        if (__builtin_cpu_supports("avx2")) {
            kernels[count++] = {"avx2", shiftAvx2};
        }
#endif
    }
};

const KernelList& kernelList() noexcept {
    static const KernelList list;
    return list;
}

} // namespace

std::span<const NamedKernel> availableShiftKernels() noexcept {
    const KernelList& list = kernelList();
    return {list.kernels.data(), list.count};
}

ShiftKernel bestShiftKernel() noexcept {
    static const ShiftKernel best = availableShiftKernels().back().run;
    return best;
}

} // namespace tarvex::detail
