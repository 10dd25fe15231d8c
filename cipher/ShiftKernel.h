// The inner loop of whole-line translation: every byte of 33 or more gets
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

} // namespace tarvex::detail
