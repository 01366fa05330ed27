#pragma once
// A bitmap in one of the six pixel formats, its rows stored top row first,
// each row padded to a multiple of 32 bits as in a BMP file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/geometry.h"
#include "base/result.h"
#include "base/tcolor.h"

namespace hexopal {

enum class PixelFormat : std::uint8_t {
    Bits1 = 1,
    Bits4 = 4,
    Bits8 = 8,
    Bits16 = 16,
    Bits24 = 24,
    Bits32 = 32,
};

constexpr int bitsPerPixel(PixelFormat f) { return static_cast<int>(f); }
constexpr bool isPaletteFormat(PixelFormat f) { return bitsPerPixel(f) <= 8; }

// The format that expanded run-length data and a grown empty bitmap take.
inline constexpr PixelFormat kScreenFormat = PixelFormat::Bits24;

// The largest pixel data the program will allocate for one bitmap.
inline constexpr std::uint64_t kMaxPixelBytes = std::uint64_t{1} << 30;

struct PaletteEntry {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// Colour masks of a 16- or 32-bit bitmap. All zero means the format's default:
// 5-5-5 for 16 bits, 8-8-8 (blue, green, red bytes) for 32 bits.
struct ColourMasks {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    std::uint32_t alpha = 0;
    bool isDefault() const { return red == 0 && green == 0 && blue == 0; }
    friend bool operator==(const ColourMasks&, const ColourMasks&) = default;
};

// How one masked channel widens to 8 bits. Shifts come from the mask itself, so a
// mask of 0, of all ones or wider than 8 bits is handled.
struct ChannelDecoder {
    std::uint32_t mask = 0;
    std::uint8_t shift = 0;
    std::uint8_t bits = 0;
    std::array<std::uint8_t, 256> widen{}; // for channels of 8 bits or fewer

    static ChannelDecoder fromMask(std::uint32_t mask);
    std::uint8_t decode(std::uint32_t value) const
    {
        const std::uint32_t v = (value & mask) >> shift;
        if (bits <= 8)
            return widen[v];
        // Wider channels scale to 8 bits with the same rounding as narrower ones.
        const std::uint64_t max = (std::uint64_t{1} << bits) - 1;
        return static_cast<std::uint8_t>((std::uint64_t{v} * 255 + max / 2) / max);
    }
    std::uint32_t encode(std::uint8_t value8) const;
};

std::uint64_t rowStride(std::int64_t width, PixelFormat format);

class Bitmap {
public:
    // The empty bitmap: 0 x 0, no pixels.
    Bitmap();

    // A bitmap with every stored byte 0. Fails with "Out of memory" when the pixel
    // data would pass kMaxPixelBytes, before anything is allocated.
    static Result<Bitmap> create(std::int32_t width, std::int32_t height, PixelFormat format,
                                 std::vector<PaletteEntry> palette = {}, ColourMasks masks = {});

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    PixelFormat format() const { return format_; }
    std::size_t stride() const { return stride_; }
    const std::vector<PaletteEntry>& palette() const { return palette_; }
    const ColourMasks& masks() const { return masks_; }
    // A 32-bit bitmap whose masks are blue, green, red bytes in that order.
    bool isPlain32() const { return format_ == PixelFormat::Bits32 && plain32_; }
    // The masks really in use (the defaults filled in) for 16 and 32 bits.
    ColourMasks effectiveMasks() const;

    std::span<const std::uint8_t> bytes() const { return pixels_; }
    std::span<std::uint8_t> bytes() { return pixels_; }
    // Row y, 0 <= y < height, row 0 the top row. Not checked.
    const std::uint8_t* rowData(std::int32_t y) const { return pixels_.data() + stride_ * static_cast<std::size_t>(y); }
    std::uint8_t* rowData(std::int32_t y) { return pixels_.data() + stride_ * static_cast<std::size_t>(y); }
    std::span<const std::uint8_t> row(std::int32_t y) const { return {rowData(y), stride_}; }

    bool contains(std::int32_t x, std::int32_t y) const
    {
        return static_cast<std::uint32_t>(x) < static_cast<std::uint32_t>(width_)
            && static_cast<std::uint32_t>(y) < static_cast<std::uint32_t>(height_);
    }

    // The pixel's colour as 0x00BBGGRR; -1 outside the bitmap. Allocates nothing.
    TColor pixel(std::int32_t x, std::int32_t y) const noexcept
    {
        if (!contains(x, y))
            return kNoColour;
        const std::uint8_t* row = rowData(y);
        switch (format_) {
        case PixelFormat::Bits24: {
            const std::uint8_t* p = row + 3 * static_cast<std::size_t>(x);
            return makeTColor(p[2], p[1], p[0]);
        }
        case PixelFormat::Bits32:
            if (plain32_) {
                const std::uint8_t* p = row + 4 * static_cast<std::size_t>(x);
                return makeTColor(p[2], p[1], p[0]);
            }
            return decodeStored(storedValue(row, x));
        default:
            return decodeStored(storedValue(row, x));
        }
    }

    // The stored value of pixel x of a row: a palette index or a 16/24/32-bit word.
    std::uint32_t storedValue(const std::uint8_t* row, std::int32_t x) const noexcept;
    // Colour of a stored value; palette indices past the table read as black.
    TColor decodeStored(std::uint32_t stored) const noexcept;
    // The stored value nearest to a colour (for palette formats the nearest entry).
    std::uint32_t encode(TColor colour) const;
    void setStored(std::int32_t x, std::int32_t y, std::uint32_t stored);
    void setPixel(std::int32_t x, std::int32_t y, TColor colour) { setStored(x, y, encode(colour)); }

    // Every pixel of the rectangle, clipped to the bitmap, set to the colour.
    void fill(Rect rect, TColor colour);

    // A bitmap of the new size, same format, palette and masks: every pixel the fill
    // colour, then the old pixels copied in at the same place as far as they fit.
    Result<Bitmap> resized(std::int32_t width, std::int32_t height, TColor fillColour) const;

    // Copies an equal-sized rectangle lying inside both bitmaps, converting colours.
    void copyRect(Rect dest, const Bitmap& source, Rect sourceRect);

private:
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    PixelFormat format_ = PixelFormat::Bits24;
    bool plain32_ = true;
    std::size_t stride_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<PaletteEntry> palette_;
    ColourMasks masks_;
    std::array<ChannelDecoder, 3> channels_{}; // red, green, blue for 16/32 bits
};

// Colour of every pixel as 0xFFRRGGBB, row by row, for drawing.
std::vector<std::uint32_t> toArgb32(const Bitmap& bitmap);

// Calls body(reader) with a reader whose pixel(x, y) is specialised for the
// bitmap's format, so loops over many pixels pay for the format choice once.
template <typename Body> decltype(auto) withPixelReader(const Bitmap& bitmap, Body&& body);

} // namespace hexopal

#include "image/bitmap_reader.h"
