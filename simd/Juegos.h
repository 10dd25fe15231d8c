// Which of the instruction sets our vector kernels are built for this
// processor runs. The engine's kernels and the text pass's are picked by
// the same answer, so that both take the same set.
#pragma once

#include <cstddef>

namespace tarvex::simd {

// How many of the instruction sets, in the order portable, SSE2, AVX2,
// this processor runs: the first that many of a list of kernels in that
// order are the ones to offer.
std::size_t juegosQueCorre() noexcept;

} // namespace tarvex::simd
