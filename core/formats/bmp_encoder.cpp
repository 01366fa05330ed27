#include <cstring>

#include "bmp_codec.h"
#include "bmp_header.h"

namespace hexopal {

namespace {

// Little-endian writes into a buffer sized beforehand.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void u16(std::uint16_t v)
    {
        const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
        bytes(b, 2);
    }
    void u32(std::uint32_t v)
    {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void bytes(const std::uint8_t* data, std::size_t count)
    {
        std::memcpy(out_.data() + position_, data, count);
        position_ += count;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::size_t position_ = 0;
};

} // namespace

std::vector<std::uint8_t> encodeBmp(const Bitmap& bitmap)
{
    if (bitmap.empty())
        return {};

    // Masks other than the format's defaults (only 16- and 32-bit bitmaps keep any) go
    // after the header with BI_BITFIELDS.
    const bool bitFields = !bitmap.masks().isDefault();
    const std::vector<PaletteEntry>& palette = bitmap.palette();
    const std::size_t maskBytes = bitFields ? 12 : 0;
    const std::size_t paletteBytes = 4 * palette.size();
    const std::size_t pixelBytes = bitmap.stride() * static_cast<std::size_t>(bitmap.height());
    const std::size_t pixelOffset = kBmpFileHeaderSize + kBmpInfoHeaderSize + maskBytes + paletteBytes;
    // Pixels are capped at kMaxPixelBytes, so every size fits the header's 32 bits.
    const std::size_t fileSize = pixelOffset + pixelBytes;

    std::vector<std::uint8_t> out(fileSize);
    ByteWriter w(out);
    const std::uint8_t signature[2] = {'B', 'M'};
    w.bytes(signature, 2);
    w.u32(static_cast<std::uint32_t>(fileSize));
    w.u16(0);
    w.u16(0);
    w.u32(static_cast<std::uint32_t>(pixelOffset));

    w.u32(kBmpInfoHeaderSize);
    w.u32(static_cast<std::uint32_t>(bitmap.width()));
    w.u32(static_cast<std::uint32_t>(bitmap.height())); // positive: bottom row first
    w.u16(1);                                             // planes
    w.u16(static_cast<std::uint16_t>(bitsPerPixel(bitmap.format())));
    w.u32(static_cast<std::uint32_t>(bitFields ? BmpCompression::BitFields : BmpCompression::Rgb));
    w.u32(static_cast<std::uint32_t>(pixelBytes));
    w.u32(0); // horizontal and vertical resolution: unknown
    w.u32(0);
    // The exact count, so a short table (even an empty one) reads back as it was.
    w.u32(static_cast<std::uint32_t>(palette.size()));
    w.u32(0); // every colour important

    if (bitFields) {
        w.u32(bitmap.masks().red);
        w.u32(bitmap.masks().green);
        w.u32(bitmap.masks().blue);
    }
    for (const PaletteEntry& e : palette) {
        const std::uint8_t entry[4] = {e.blue, e.green, e.red, e.reserved};
        w.bytes(entry, 4);
    }
    for (std::int32_t y = bitmap.height() - 1; y >= 0; --y)
        w.bytes(bitmap.rowData(y), bitmap.stride());
    return out;
}

} // namespace hexopal
