/*
 * Adds a per-byte delta to the bytes from 33 up, in plain C++ and, on x86-64, in SSE2 and AVX2
 * versions, and picks among them at run time. The shift kernels take one run of text with a delta
 * for every byte and leave out results of 0. The break kernels take text holding CR LF pairs or
 * lone LFs, use up no delta on breaks, and stop at a group of 32 they can't finish, reporting how
 * far they came. Static lists, filled on first use by asking the processor, hold the kernels from
 * plainest to fastest, so the best one is the last.
 */
#include "ShiftKernel.h"

#include <array>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The target attributes and `__builtin_` calls below belong to GCC and Clang, hence the compiler
// test. SSE2 is part of every x86-64 processor, so just AVX2 needs a check at run time.
#define TARVEX_X86_KERNELS 1
#include <immintrin.h>
#endif

namespace tarvex::detail {
namespace {

// Bytes below this pass unchanged whatever their delta. CR (13) and LF (10) are among them, which
// lets the vector break kernels send breaks through the same addition as text.
constexpr std::uint8_t kFirstShifted = 33;

// The sum wraps at 256: byte 40 with delta 250 gives 34 and is kept, with 245 it gives 29 and
// counts as lost, with 216 it gives 0, which counts as lost and is also dropped. An input byte of
// 0 is dropped without counting as lost, since it was not shifted. `*lost` is added to, so the
// caller sets its starting value.
std::size_t shiftPlain(const std::uint8_t* in, std::size_t len, const std::uint8_t* delta,
                       std::uint8_t* out, std::size_t* lost) {
    std::size_t written = 0;
    std::size_t below = 0;
    for (std::size_t i = 0; i < len; ++i) {
        const std::uint8_t c = in[i];
        const bool shifted = c >= kFirstShifted;
        const auto r = static_cast<std::uint8_t>(c + (shifted ? delta[i] : 0));
        // Stored first and kept only if `written` then moves on; a 0 is overwritten by the next
        // result. As `written` is at most i, the store stays within `len` bytes, but bytes of
        // `out` past the returned count may have been touched.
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
    // SSE2 has no unsigned "at least" for bytes, and a signed compare would take 128 and up as
    // negative. The larger of r and 33 equals r exactly when r is 33 or more. The andnot inverts
    // its first argument, leaving lanes that were shifted and are not high.
    const __m128i high = _mm_cmpeq_epi8(_mm_max_epu8(r, threshold), r);
    return _mm_movemask_epi8(_mm_andnot_si128(high, shifted));
}

// Takes whole vectors of 16, then finishes the tail either with one overlapping vector or with
// shiftPlain. Unlike shiftPlain it loads deltas for unshifted bytes too, so all `len` bytes of
// `delta` must be readable.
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
    // With len 40 the loop ends at i = 32, so s = 24 and lanes 0 to 7 are already done. Shifting
    // the masks right by i - s = 8 leaves only the new lanes, so nothing is counted twice. After
    // any drop the results no longer sit at their input offsets, and the overlap would land in the
    // wrong place. `in` is read again here, so the stores to `out` must not have changed it.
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
        // A 0 among the new lanes needs squeezing out, so the tail then goes to shiftPlain
        // instead; nothing has been stored or added to `*lost` yet.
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

// Returns unsigned, unlike the SSE2 overload: lane 31 sits in the top bit, and a right shift of a
// negative int would bring in ones and spoil the tail count.
__attribute__((target("avx2,popcnt"))) unsigned lostMask(__m256i shifted, __m256i r,
                                                         __m256i threshold) {
    const __m256i high = _mm256_cmpeq_epi8(_mm256_max_epu8(r, threshold), r);
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_andnot_si256(high, shifted)));
}

// The attribute lets this function alone use AVX2, so it may run only after the processor has been
// asked, as KernelList does.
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
    // At most 31 bytes are left. shiftSse2 counts its own `written` from 0, so it can still use
    // its overlapping vector even if bytes were dropped earlier here.
    return written + shiftSse2(in + i, len - i, delta + i, out + written, lost);
}

#endif

// Equals the width of an AVX2 vector. A tail shorter than this is not touched by the break kernels
// and stays with the caller.
constexpr std::size_t kGroup = 32;

// The portable break kernels, group by group as the vector ones go, so that
// each stops where they do.
template <Breaks kind>
BreakRun breaksPlain(const std::uint8_t* in, std::size_t len, const std::uint8_t* delta,
                     std::uint8_t* out, bool stopAtLost) {
    BreakRun run;
    std::size_t phase = 0;  // bytes outside breaks so far
    bool crPending = false; // the last group done ended in a CR
    for (std::size_t i = 0; i + kGroup <= len; i += kGroup) {
        // The group runs on copies of the state, committed only once all 32 bytes have passed. A
        // refused group leaves `run` as it was, though it may have written to `out` beyond
        // `run.written`.
        bool pending = crPending;
        std::size_t groupPhase = phase;
        std::size_t written = run.written;
        std::size_t breaks = 0;
        std::size_t lost = 0;
        bool fine = true;
        for (std::size_t k = i; k < i + kGroup && fine; ++k) {
            const std::uint8_t c = in[k];
            if constexpr (kind == Breaks::crLf) {
                // Both sides must agree: a lone LF fails with no CR pending, and a CR followed by
                // a letter or another CR fails because one is.
                fine = pending == (c == '\n'); // an LF right after every CR and nowhere else
                pending = c == '\r';
            } else {
                fine = c != '\r';
                if (c == '\n') {
                    out[written++] = '\r';
                }
            }
            if (c == '\r' || c == '\n') {
                out[written++] = c;
                breaks += c == '\n' ? 1 : 0;
                continue;
            }
            const bool shifted = c >= kFirstShifted;
            const auto r = static_cast<std::uint8_t>(c + (shifted ? delta[groupPhase] : 0));
            out[written++] = r;
            ++groupPhase;
            lost += shifted && r < kFirstShifted ? 1 : 0;
            // Keeps an earlier failure, such as a letter right after a CR, from being overwritten
            // by a good result.
            fine = fine && r != 0;
        }
        if (!fine || (stopAtLost && lost != 0)) {
            break;
        }
        phase = groupPhase;
        crPending = pending;
        run.read = i + kGroup;
        run.written = written;
        run.breaks += breaks;
        run.lost += lost;
    }
    // The CR is handed back so that the caller meets it together with whatever follows. If 64
    // bytes were done and byte 63 is a CR, `read` becomes 63. `breaks` needs no change, as it
    // counts LFs.
    if (crPending) {
        --run.read;
        --run.written;
    }
    return run;
}

#ifdef TARVEX_X86_KERNELS

__attribute__((target("avx2"))) inline __m256i laneNumbers() {
    return _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                            20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
}

struct Avx2Group {
    __m256i result;
    unsigned lost;  // lanes shifted below 33
    unsigned zeros; // lanes that came to 0
};

// One group's results. Its deltas start at `at`; past each LF (bit k of
// `lfs`) they start `step` bytes further back. Lines are longer than a group
// as a rule, so the first LF is done without a branch (bit 31 stands in for
// none: no lane is past it) and any further ones in a loop seldom entered.
__attribute__((target("avx2,popcnt"))) inline Avx2Group
avx2Group(__m256i c, unsigned lfs, const std::uint8_t* at, std::size_t step) {
    const __m256i threshold = _mm256_set1_epi8(static_cast<char>(kFirstShifted));
    const __m256i lanes = laneNumbers();
    // Loaded even when there is no LF, so memory ahead of `delta` must be readable. A first group
    // of 32 LFs with `step` 1, or of 16 pairs with `step` 2, reaches back 32 bytes.
    const std::uint8_t* after = at - step;
    // `__builtin_ctz` is undefined for 0, so the added bit also keeps its argument valid.
    const auto first = static_cast<char>(__builtin_ctz(lfs | 0x80000000U));
    __m256i d = _mm256_blendv_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)),
                                   _mm256_loadu_si256(reinterpret_cast<const __m256i*>(after)),
                                   _mm256_cmpgt_epi8(lanes, _mm256_set1_epi8(first)));
    // `x & (x - 1)` clears the lowest set bit, so this visits the LFs after the first in rising
    // order, each overriding the lanes past it.
    for (unsigned rest = lfs & (lfs - 1); rest != 0; rest &= rest - 1) {
        after -= step;
        const __m256i past =
            _mm256_cmpgt_epi8(lanes, _mm256_set1_epi8(static_cast<char>(__builtin_ctz(rest))));
        d = _mm256_blendv_epi8(d, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(after)),
                               past);
    }
    const __m256i shifted = _mm256_cmpeq_epi8(_mm256_max_epu8(c, threshold), c);
    const __m256i r = _mm256_add_epi8(c, _mm256_and_si256(d, shifted));
    return {
        r, lostMask(shifted, r, threshold),
        static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(r, _mm256_setzero_si256())))};
}

__attribute__((target("avx2"))) unsigned lanesEqual(__m256i c, char value) {
    return static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(c, _mm256_set1_epi8(value))));
}

__attribute__((target("avx2,popcnt"))) BreakRun crLfAvx2(const std::uint8_t* in, std::size_t len,
                                                         const std::uint8_t* delta,
                                                         std::uint8_t* out, bool stopAtLost) {
    BreakRun run;
    std::size_t offset = 0; // the group at i takes its deltas from i - 2 * (pairs before it)
    unsigned carry = 0;     // the last group done ended in a CR
    std::size_t i = 0;
    for (; i + kGroup <= len; i += kGroup) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const unsigned crs = lanesEqual(c, '\r');
        const unsigned lfs = lanesEqual(c, '\n');
        // The shift moves each CR to the lane where its LF must be. A CR in lane 31 falls off the
        // top and comes back as `carry` in bit 0 of the next group.
        if (lfs != ((crs << 1) | carry)) {
            break; // an LF right after every CR and nowhere else
        }
        const Avx2Group g = avx2Group(c, lfs, delta + offset, 2);
        if (g.zeros != 0 || (stopAtLost && g.lost != 0)) {
            break;
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), g.result);
        const auto pairs = static_cast<std::size_t>(__builtin_popcount(lfs));
        run.lost += static_cast<std::size_t>(__builtin_popcount(g.lost));
        run.breaks += pairs;
        // A pair split between groups is charged wholly to the one with the LF. If the first group
        // has 31 letters and a CR, `offset` becomes 32; the next has its LF in lane 0, and lane 1
        // takes delta[32 - 2 + 1], which is the right delta[31].
        offset += kGroup - 2 * pairs;
        carry = crs >> 31;
    }
    run.read = i - carry;
    run.written = run.read;
    return run;
}

__attribute__((target("avx2,popcnt"))) BreakRun lfAvx2(const std::uint8_t* in, std::size_t len,
                                                       const std::uint8_t* delta, std::uint8_t* out,
                                                       bool stopAtLost) {
    const __m256i lanes = laneNumbers();
    BreakRun run;
    std::size_t offset = 0; // the group at i takes its deltas from i - (LFs before it)
    std::size_t i = 0;
    for (; i + kGroup <= len; i += kGroup) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const unsigned lfs = lanesEqual(c, '\n');
        if (lanesEqual(c, '\r') != 0) {
            break;
        }
        const Avx2Group g = avx2Group(c, lfs, delta + offset, 1);
        if (g.zeros != 0 || (stopAtLost && g.lost != 0)) {
            break;
        }
        std::uint8_t* to = out + run.written;
        if ((lfs & (lfs - 1)) == 0) {
            // No LF or one, at lane k (32 for none): the lanes from k on move
            // up one byte and a CR goes in at k.
            const auto k = static_cast<char>(lfs == 0 ? 32 : __builtin_ctz(lfs));
            // The byte shift works within each 128-bit half, so the permute supplies the low half
            // as the neighbour of the high one, and zeros below the low one. That zero reaches
            // lane 0 only, which is not picked from `up`, since only lanes above k are.
            const __m256i up = _mm256_alignr_epi8(
                g.result, _mm256_permute2x128_si256(g.result, g.result, 0x08), 15);
            __m256i v =
                _mm256_blendv_epi8(g.result, up, _mm256_cmpgt_epi8(lanes, _mm256_set1_epi8(k)));
            v = _mm256_blendv_epi8(v, _mm256_set1_epi8('\r'),
                                   _mm256_cmpeq_epi8(lanes, _mm256_set1_epi8(k)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), v);
            // The byte pushed out of the vector. With an LF in lane 5, the CR goes to 5, the LF to
            // 6 and old lane 31 to byte 32, giving 33 bytes. Without an LF this store is a spare
            // byte that `written` does not count, yet `out` needs room for it.
            to[kGroup] = static_cast<std::uint8_t>(_mm256_extract_epi8(g.result, 31));
            run.written += kGroup + (lfs != 0 ? 1 : 0);
        } else {
            alignas(32) std::uint8_t r[kGroup];
            _mm256_store_si256(reinterpret_cast<__m256i*>(r), g.result);
            for (const std::uint8_t b : r) {
                if (b == '\n') {
                    *to++ = '\r';
                }
                *to++ = b;
            }
            run.written = static_cast<std::size_t>(to - out);
        }
        const auto lines = static_cast<std::size_t>(__builtin_popcount(lfs));
        run.lost += static_cast<std::size_t>(__builtin_popcount(g.lost));
        run.breaks += lines;
        offset += kGroup - lines;
    }
    run.read = i;
    return run;
}

#endif

// Order matters: kernels are added from slowest to fastest and callers take the last. The plain
// one is always there, so the list is not empty.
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
    // Built once, on the first call, and alive to the end of the program, so spans into it stay
    // valid.
    static const KernelList list;
    return list;
}

// The break kernels of each kind, the portable one first.
struct BreakKernelList {
    std::array<NamedBreakKernel, 2> kernels{};
    std::size_t count = 0;

    // The `avx2` pointer is stored only if the processor supports it. There is no SSE2 break
    // kernel, so other x86-64 processors use the plain one.
    BreakKernelList(BreakKernel plain, [[maybe_unused]] BreakKernel avx2) {
        kernels[count++] = {"plain", plain};
#ifdef TARVEX_X86_KERNELS
        if (__builtin_cpu_supports("avx2")) {
            kernels[count++] = {"avx2", avx2};
        }
#endif
    }
};

const BreakKernelList& breakKernelList(Breaks breaks) noexcept {
#ifdef TARVEX_X86_KERNELS
    static const BreakKernelList crLf(breaksPlain<Breaks::crLf>, crLfAvx2);
    static const BreakKernelList lf(breaksPlain<Breaks::lf>, lfAvx2);
#else
    static const BreakKernelList crLf(breaksPlain<Breaks::crLf>, nullptr);
    static const BreakKernelList lf(breaksPlain<Breaks::lf>, nullptr);
#endif
    return breaks == Breaks::crLf ? crLf : lf;
}

} // namespace

std::span<const NamedKernel> availableShiftKernels() noexcept {
    const KernelList& list = kernelList();
    return {list.kernels.data(), list.count};
}

ShiftKernel bestShiftKernel() noexcept {
    // The choice is kept, so later calls skip the list.
    static const ShiftKernel best = availableShiftKernels().back().run;
    return best;
}

std::span<const NamedBreakKernel> availableBreakKernels(Breaks breaks) noexcept {
    const BreakKernelList& list = breakKernelList(breaks);
    return {list.kernels.data(), list.count};
}

BreakKernel bestBreakKernel(Breaks breaks) noexcept {
    // Both kinds are resolved on the first call, whichever was asked for.
    static const BreakKernel crLf = availableBreakKernels(Breaks::crLf).back().run;
    static const BreakKernel lf = availableBreakKernels(Breaks::lf).back().run;
    return breaks == Breaks::crLf ? crLf : lf;
}

} // namespace tarvex::detail
