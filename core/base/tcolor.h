#pragma once
// TColor: a signed 32-bit colour, 0x00BBGGRR for picture pixels; -1 for a point
// outside the picture.

#include <cstdint>

namespace hexopal {

using TColor = std::int32_t;

inline constexpr TColor kNoColour = -1;
inline constexpr TColor kWhite = 0xFFFFFF;
inline constexpr TColor kTeal = 0x808000;

constexpr TColor makeTColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return static_cast<TColor>(red | (green << 8) | (blue << 16));
}

constexpr std::uint8_t redOf(TColor c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t greenOf(TColor c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t blueOf(TColor c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }

} // namespace hexopal
