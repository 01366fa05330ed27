#pragma once
// What the processor offers beyond the baseline the program is built for.

namespace hexopal {

// AVX-512 with byte permutations (F, BW and VBMI), checked once.
bool hasByteShuffles512() noexcept;

} // namespace hexopal
