#pragma once
// Pictures for the pixel test checks: a few colours at random in any pixel format, with
// the neighbourhood of one point copied to other places.

#include <algorithm>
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

// Points picked near each of the four edges and inside, for a step.
inline std::vector<Point> pickedPoints(std::int32_t w, std::int32_t h, int step, std::mt19937& random)
{
    const auto near = [&](std::int32_t size) {
        return static_cast<std::int32_t>(
            random() % std::min<std::uint32_t>(static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(step) + 1));
    };
    const auto any = [&](std::int32_t size) {
        return static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(size));
    };
    return {
        {near(w), any(h)}, {w - 1 - near(w), any(h)}, {any(w), near(h)}, {any(w), h - 1 - near(h)}, {any(w), any(h)}};
}

// Moves each of red, green and blue of every pixel by up to `size` either way, at random
// (kept within 0 .. 255); formats that cannot hold the colour store the nearest they have.
inline void addNoise(Bitmap& b, int size, std::mt19937& random)
{
    const auto moved = [&](std::uint8_t channel) {
        const int by = static_cast<int>(random() % static_cast<unsigned>(2 * size + 1)) - size;
        return static_cast<std::uint8_t>(std::clamp(channel + by, 0, 255));
    };
    for (std::int32_t y = 0; y < b.height(); ++y)
        for (std::int32_t x = 0; x < b.width(); ++x) {
            const TColor c = b.pixel(x, y);
            b.setPixel(x, y, makeTColor(moved(redOf(c)), moved(greenOf(c)), moved(blueOf(c))));
        }
}

// Moves the green of one pixel by exactly `size`, towards whichever end leaves room.
inline void moveGreenBy(Bitmap& b, Point at, int size)
{
    const TColor c = b.pixel(at.x, at.y);
    const int green = greenOf(c) >= size ? greenOf(c) - size : greenOf(c) + size;
    b.setPixel(at.x, at.y, makeTColor(redOf(c), static_cast<std::uint8_t>(green), blueOf(c)));
}

} // namespace pixel_test_pictures
