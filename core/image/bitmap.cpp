#include "image/bitmap.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "base/messages.h"

namespace hexopal {

namespace {

constexpr ColourMasks kDefault16{0x7C00, 0x03E0, 0x001F, 0};
constexpr ColourMasks kDefault32{0xFF0000, 0x00FF00, 0x0000FF, 0};

int squaredDistance(const PaletteEntry& e, TColor c)
{
    const int dr = e.red - redOf(c);
    const int dg = e.green - greenOf(c);
    const int db = e.blue - blueOf(c);
    return dr * dr + dg * dg + db * db;
}

} // namespace

ChannelDecoder ChannelDecoder::fromMask(std::uint32_t mask)
{
    ChannelDecoder d;
    d.mask = mask;
    if (mask == 0)
        return d; // the channel reads as 0 everywhere
    d.shift = static_cast<std::uint8_t>(std::countr_zero(mask));
    // Bits from the lowest set bit up to the highest; holes in a mask count as bits.
    d.bits = static_cast<std::uint8_t>(32 - std::countl_zero(mask) - d.shift);
    if (d.bits <= 8) {
        const std::uint32_t max = (1u << d.bits) - 1;
        for (std::uint32_t v = 0; v <= max; ++v)
            d.widen[v] = static_cast<std::uint8_t>((v * 255 + max / 2) / max);
    }
    return d;
}

std::uint32_t ChannelDecoder::encode(std::uint8_t value8) const
{
    if (mask == 0)
        return 0;
    const std::uint64_t max = (std::uint64_t{1} << bits) - 1;
    const std::uint64_t v = (std::uint64_t{value8} * max + 127) / 255;
    return static_cast<std::uint32_t>(v << shift) & mask;
}

std::uint64_t rowStride(std::int64_t width, PixelFormat format)
{
    const std::uint64_t bits = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitsPerPixel(format));
    return (bits + 31) / 32 * 4;
}

Bitmap::Bitmap() = default;

Result<Bitmap> Bitmap::create(std::int32_t width, std::int32_t height, PixelFormat format,
                              std::vector<PaletteEntry> palette, ColourMasks masks)
{
    if (width < 0 || height < 0)
        return makeError(kOutOfMemory);
    const std::uint64_t stride = rowStride(width, format);
    const std::uint64_t total = stride * static_cast<std::uint64_t>(height);
    if (total > kMaxPixelBytes)
        return makeError(kOutOfMemory);

    Bitmap b;
    b.width_ = width;
    b.height_ = height;
    b.format_ = format;
    b.stride_ = static_cast<std::size_t>(stride);
    if (isPaletteFormat(format)) {
        const std::size_t maxEntries = std::size_t{1} << bitsPerPixel(format);
        if (palette.size() > maxEntries)
            palette.resize(maxEntries);
        b.palette_ = std::move(palette);
    } else if (format == PixelFormat::Bits16 || format == PixelFormat::Bits32) {
        b.masks_ = masks;
        const ColourMasks m = b.effectiveMasks();
        b.channels_ = {ChannelDecoder::fromMask(m.red), ChannelDecoder::fromMask(m.green),
                       ChannelDecoder::fromMask(m.blue)};
        b.plain32_ = format == PixelFormat::Bits32 && m.red == kDefault32.red && m.green == kDefault32.green
            && m.blue == kDefault32.blue;
    }
    b.pixels_.assign(static_cast<std::size_t>(total), 0);
    return b;
}

ColourMasks Bitmap::effectiveMasks() const
{
    if (!masks_.isDefault())
        return masks_;
    if (format_ == PixelFormat::Bits16)
        return kDefault16;
    if (format_ == PixelFormat::Bits32)
        return kDefault32;
    return {};
}

std::uint32_t Bitmap::storedValue(const std::uint8_t* row, std::int32_t x) const noexcept
{
    const auto ux = static_cast<std::size_t>(x);
    switch (format_) {
    case PixelFormat::Bits1:
        return (row[ux >> 3] >> (7 - (ux & 7))) & 1u;
    case PixelFormat::Bits4:
        return (row[ux >> 1] >> ((ux & 1) ? 0 : 4)) & 0xFu;
    case PixelFormat::Bits8:
        return row[ux];
    case PixelFormat::Bits16:
        return static_cast<std::uint32_t>(row[2 * ux] | (row[2 * ux + 1] << 8));
    case PixelFormat::Bits24: {
        const std::uint8_t* p = row + 3 * ux;
        return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    }
    case PixelFormat::Bits32: {
        const std::uint8_t* p = row + 4 * ux;
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
            | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    }
    return 0;
}

TColor Bitmap::decodeStored(std::uint32_t stored) const noexcept
{
    switch (format_) {
    case PixelFormat::Bits1:
    case PixelFormat::Bits4:
    case PixelFormat::Bits8: {
        if (stored >= palette_.size())
            return 0;
        const PaletteEntry& e = palette_[stored];
        return makeTColor(e.red, e.green, e.blue);
    }
    case PixelFormat::Bits24:
        return makeTColor(static_cast<std::uint8_t>(stored >> 16), static_cast<std::uint8_t>(stored >> 8),
                          static_cast<std::uint8_t>(stored));
    case PixelFormat::Bits16:
    case PixelFormat::Bits32:
        return makeTColor(channels_[0].decode(stored), channels_[1].decode(stored), channels_[2].decode(stored));
    }
    return 0;
}

std::uint32_t Bitmap::encode(TColor colour) const
{
    switch (format_) {
    case PixelFormat::Bits1:
    case PixelFormat::Bits4:
    case PixelFormat::Bits8: {
        std::uint32_t best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (std::size_t i = 0; i < palette_.size(); ++i) {
            const int d = squaredDistance(palette_[i], colour);
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<std::uint32_t>(i);
            }
        }
        return best;
    }
    case PixelFormat::Bits24:
        return static_cast<std::uint32_t>(blueOf(colour) | (greenOf(colour) << 8) | (redOf(colour) << 16));
    case PixelFormat::Bits16:
    case PixelFormat::Bits32:
        return channels_[0].encode(redOf(colour)) | channels_[1].encode(greenOf(colour))
            | channels_[2].encode(blueOf(colour));
    }
    return 0;
}

void Bitmap::setStored(std::int32_t x, std::int32_t y, std::uint32_t stored)
{
    if (!contains(x, y))
        return;
    std::uint8_t* row = rowData(y);
    const auto ux = static_cast<std::size_t>(x);
    switch (format_) {
    case PixelFormat::Bits1: {
        const std::uint8_t bit = static_cast<std::uint8_t>(0x80u >> (ux & 7));
        row[ux >> 3] = static_cast<std::uint8_t>((stored & 1) ? (row[ux >> 3] | bit) : (row[ux >> 3] & ~bit));
        break;
    }
    case PixelFormat::Bits4: {
        std::uint8_t& b = row[ux >> 1];
        b = (ux & 1) ? static_cast<std::uint8_t>((b & 0xF0) | (stored & 0xF))
                     : static_cast<std::uint8_t>((b & 0x0F) | ((stored & 0xF) << 4));
        break;
    }
    case PixelFormat::Bits8:
        row[ux] = static_cast<std::uint8_t>(stored);
        break;
    case PixelFormat::Bits16:
        row[2 * ux] = static_cast<std::uint8_t>(stored);
        row[2 * ux + 1] = static_cast<std::uint8_t>(stored >> 8);
        break;
    case PixelFormat::Bits24:
        row[3 * ux] = static_cast<std::uint8_t>(stored);
        row[3 * ux + 1] = static_cast<std::uint8_t>(stored >> 8);
        row[3 * ux + 2] = static_cast<std::uint8_t>(stored >> 16);
        break;
    case PixelFormat::Bits32:
        std::memcpy(row + 4 * ux, &stored, 4); // little-endian, as stored in the file
        break;
    }
}

void Bitmap::fill(Rect rect, TColor colour)
{
    const std::int32_t left = std::max(rect.left, 0);
    const std::int32_t top = std::max(rect.top, 0);
    const std::int32_t right = std::min(rect.right, width_);
    const std::int32_t bottom = std::min(rect.bottom, height_);
    if (left >= right || top >= bottom)
        return;
    const std::uint32_t stored = encode(colour);
    // Fill the first row pixel by pixel, then copy its bytes to the others when whole
    // bytes are covered; partial bytes of packed formats go pixel by pixel.
    for (std::int32_t x = left; x < right; ++x)
        setStored(x, top, stored);
    const int bpp = bitsPerPixel(format_);
    if (bpp >= 8) {
        const std::size_t from = static_cast<std::size_t>(left) * static_cast<std::size_t>(bpp / 8);
        const std::size_t length = static_cast<std::size_t>(right - left) * static_cast<std::size_t>(bpp / 8);
        for (std::int32_t y = top + 1; y < bottom; ++y)
            std::memcpy(rowData(y) + from, rowData(top) + from, length);
    } else {
        for (std::int32_t y = top + 1; y < bottom; ++y)
            for (std::int32_t x = left; x < right; ++x)
                setStored(x, y, stored);
    }
}

Result<Bitmap> Bitmap::resized(std::int32_t width, std::int32_t height, TColor fillColour) const
{
    Result<Bitmap> made = create(width, height, format_, palette_, masks_);
    if (!made)
        return made;
    Bitmap& b = made.value();
    b.fill(Rect{0, 0, width, height}, fillColour);
    const std::int32_t w = std::min(width, width_);
    const std::int32_t h = std::min(height, height_);
    if (w > 0 && h > 0)
        b.copyRect(Rect{0, 0, w, h}, *this, Rect{0, 0, w, h});
    return made;
}

void Bitmap::copyRect(Rect dest, const Bitmap& source, Rect sourceRect)
{
    const std::int32_t w = std::min(dest.width(), sourceRect.width());
    const std::int32_t h = std::min(dest.height(), sourceRect.height());
    if (w <= 0 || h <= 0)
        return;
    const bool sameLayout = format_ == source.format_ && masks_ == source.masks_
        && (!isPaletteFormat(format_) || palette_ == source.palette_);
    const int bpp = bitsPerPixel(format_);
    if (sameLayout && bpp >= 8 && dest.left >= 0 && sourceRect.left >= 0 && dest.left + w <= width_
        && sourceRect.left + w <= source.width_) {
        const std::size_t bytesPerPixel = static_cast<std::size_t>(bpp / 8);
        for (std::int32_t y = 0; y < h; ++y) {
            const std::int32_t sy = sourceRect.top + y;
            const std::int32_t dy = dest.top + y;
            if (sy < 0 || sy >= source.height_ || dy < 0 || dy >= height_)
                continue;
            std::memcpy(rowData(dy) + static_cast<std::size_t>(dest.left) * bytesPerPixel,
                        source.rowData(sy) + static_cast<std::size_t>(sourceRect.left) * bytesPerPixel,
                        static_cast<std::size_t>(w) * bytesPerPixel);
        }
        return;
    }
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            const TColor c = source.pixel(sourceRect.left + x, sourceRect.top + y);
            if (c != kNoColour)
                setPixel(dest.left + x, dest.top + y, c);
        }
}

std::vector<std::uint32_t> toArgb32(const Bitmap& bitmap)
{
    std::vector<std::uint32_t> out(static_cast<std::size_t>(bitmap.width())
                                   * static_cast<std::size_t>(bitmap.height()));
    withPixelReader(bitmap, [&](auto reader) {
        std::size_t i = 0;
        for (std::int32_t y = 0; y < bitmap.height(); ++y)
            for (std::int32_t x = 0; x < bitmap.width(); ++x) {
                const TColor c = reader.pixel(x, y);
                out[i++] = 0xFF000000u | (static_cast<std::uint32_t>(redOf(c)) << 16)
                    | (static_cast<std::uint32_t>(greenOf(c)) << 8) | blueOf(c);
            }
    });
    return out;
}

} // namespace hexopal
