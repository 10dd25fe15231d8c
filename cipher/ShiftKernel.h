// The inner loops of whole-line translation: every byte of 33 or more gets
// its delta added (mod 256), lower bytes pass, and results of 0 are dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tarvex::detail {

// Translates `len` bytes of `in`, byte i shifted by `delta[i]`, into `out`
// (room for `len` bytes) and returns how many bytes were written. Adds to
// `*lost` the shifted results below 33, which translating back cannot
// restore.
using ShiftKernel = std::size_t (*)(const std::uint8_t* in, std::size_t len,
                                    const std::uint8_t* delta, std::uint8_t* out,
                                    std::size_t* lost);

struct NamedKernel {
    const char* name;
    ShiftKernel run;
};

// The fastest kernel this processor runs, chosen once.
ShiftKernel bestShiftKernel() noexcept;

// Every kernel this processor can run, the portable one first; the tests
// hold each of them to the portable one.
std::span<const NamedKernel> availableShiftKernels() noexcept;

// Whole texts whose lines all end the same way, breaks and all, a group of
// 32 bytes at a time: the breaks pass and take no delta, so the k-th byte
// that is not part of a break is shifted by `delta[k]`.
//  - `crLf`: lines ended by CR LF pairs, written at the same offsets.
//  - `lf`: lines ended by lone LFs, written with a CR before every LF (room
//    for `2 * len` bytes).
// A kernel stops before the first group that holds any other CR or LF or a
// result of 0 (those need the line-by-line path), or a lost result when
// `stopAtLost` (so that the caller can place the first one), and before a CR
// whose LF lies past `len`. `delta` must be readable from `kBreakDeltaLead`
// bytes before it to `len` bytes after.
enum class Breaks { crLf, lf };

struct BreakRun {
    std::size_t read = 0;    // bytes of `in` done, breaks included
    std::size_t written = 0; // bytes of `out` that they gave
    std::size_t breaks = 0;  // line breaks among them
    std::size_t lost = 0;    // shifted results below 33 among them
};

using BreakKernel = BreakRun (*)(const std::uint8_t* in, std::size_t len, const std::uint8_t* delta,
                                 std::uint8_t* out, bool stopAtLost);

struct NamedBreakKernel {
    const char* name;
    BreakKernel run;
};

inline constexpr std::size_t kBreakDeltaLead = 64;

BreakKernel bestBreakKernel(Breaks breaks) noexcept;
std::span<const NamedBreakKernel> availableBreakKernels(Breaks breaks) noexcept;

} // namespace tarvex::detail
