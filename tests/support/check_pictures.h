#pragma once
// Pictures for the pixel test checks: a few colours at random in any pixel format, with
// the neighbourhood of one point copied to other places.

#include <random>
#include <vector>

#include "image/bitmap.h"
#include "snippets/neighbourhood.h"

namespace pixel_test_pictures {

using namespace hexopal;

struct FormatCase {
    const char* name;
    PixelFormat format;
    ColourMasks masks;
};

// Every pixel format, with a 16-bit and a 32-bit layout other than the default too.
inline const std::vector<FormatCase>& formatCases()
{
    static const std::vector<FormatCase> cases = {
        {"1 bit", PixelFormat::Bits1, {}},
        {"4 bits", PixelFormat::Bits4, {}},
        {"8 bits", PixelFormat::Bits8, {}},
        {"16 bits 5-5-5", PixelFormat::Bits16, {}},
        {"16 bits 5-6-5", PixelFormat::Bits16, {0xF800, 0x07E0, 0x001F, 0}},
        {"24 bits", PixelFormat::Bits24, {}},
        {"32 bits", PixelFormat::Bits32, {}},
        {"32 bits red low", PixelFormat::Bits32, {0x0000FF, 0x00FF00, 0xFF0000, 0}},
    };
    return cases;
}

// A bitmap whose pixels take one of `colours` stored values at random (fewer for 1 bit).
inline Bitmap randomPicture(const FormatCase& f, std::int32_t width, std::int32_t height, int colours,
                            std::mt19937& random)
{
    std::vector<PaletteEntry> palette;
    if (isPaletteFormat(f.format))
        for (int i = 0; i < (1 << bitsPerPixel(f.format)) && i < 16; ++i)
            palette.push_back({static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                               static_cast<std::uint8_t>(random()), 0});
    Bitmap b = Bitmap::create(width, height, f.format, palette, f.masks).value();
    std::vector<std::uint32_t> stored;
    for (int i = 0; i < colours; ++i)
        stored.push_back(b.encode(makeTColor(static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                                             static_cast<std::uint8_t>(random()))));
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            b.setStored(x, y, stored[random() % stored.size()]);
    return b;
}

// Copies the point `from` and its eight neighbours at the step to the same places around
// `to`, as far as both lie inside the bitmap.
inline void plantPattern(Bitmap& b, Point from, Point to, int step)
{
    const auto source = stepNeighbours(from, step);
    const auto target = stepNeighbours(to, step);
    const auto copy = [&](Point s, Point t) {
        if (b.contains(s.x, s.y) && b.contains(t.x, t.y))
            b.setStored(t.x, t.y, b.storedValue(b.rowData(s.y), s.x));
    };
    copy(from, to);
    for (std::size_t i = 0; i < 8; ++i)
        copy(source[i], target[i]);
}

} // namespace pixel_test_pictures
