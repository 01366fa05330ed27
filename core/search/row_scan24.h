#pragma once
// Finding a colour in one row of 24-bit pixels, the inner loop of the colour search.

#include <cstdint>

namespace hexopal {

// The stored form of a colour in a 24-bit pixel read as a little-endian number:
// blue | green << 8 | red << 16.
using Stored24 = std::uint32_t;

// The first x below limit whose pixel (bytes blue, green, red at 3 * x) is the colour,
// or limit when there is none. Only the first 3 * limit bytes of row are read. Uses the
// fastest form the processor runs, chosen once.
std::int32_t firstPixel24(const std::uint8_t* row, std::int32_t limit, Stored24 colour) noexcept;

// The form for any processor; firstPixel24 must give the same answer.
std::int32_t firstPixel24Portable(const std::uint8_t* row, std::int32_t limit, Stored24 colour) noexcept;

} // namespace hexopal
