#pragma once
// 32-bit pixels stored blue, green, red, pad (the usual screen image) packed into the
// three bytes of a 24-bit pixel.

#include <cstdint>

namespace hexopal {

// Packs the first width pixels of from (4 bytes each) into to (3 bytes each). Writes
// only the 3 * width bytes of to. Uses the fastest form the processor runs.
void packBgrxRow(const std::uint8_t* from, std::uint8_t* to, std::int32_t width) noexcept;

// The form for any processor; packBgrxRow must give the same bytes.
void packBgrxRowPortable(const std::uint8_t* from, std::uint8_t* to, std::int32_t width) noexcept;
// The AVX2 form, which processors without AVX-512 byte permutations run; the portable
// form where the processor lacks AVX2.
void packBgrxRowAvx2(const std::uint8_t* from, std::uint8_t* to, std::int32_t width) noexcept;

} // namespace hexopal
