#pragma once
// TColor: a signed 32-bit colour, 0x00BBGGRR for picture pixels; -1 for a point
// outside the picture.

#include <cstdint>
#include <string>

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

// Every number the program shows or writes: signed decimal, no padding.
inline std::string decimal(std::int64_t value) { return std::to_string(value); }

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Left, top, right, bottom; right and bottom are exclusive.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace hexopal
