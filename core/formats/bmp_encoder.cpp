#include "base/byte_writer.h"
#include "formats/bmp_codec.h"
#include "formats/bmp_header.h"

namespace hexopal {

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

    ByteWriter w;
    w.bytes.reserve(fileSize);
    w.u8('B').u8('M');
    w.u32(static_cast<std::uint32_t>(fileSize));
    w.u16(0);
    w.u16(0);
    w.u32(static_cast<std::uint32_t>(pixelOffset));

    w.u32(kBmpInfoHeaderSize);
    w.u32(static_cast<std::uint32_t>(bitmap.width()));
    w.u32(static_cast<std::uint32_t>(bitmap.height())); // positive: bottom row first
    w.u16(1); // planes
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
    for (const PaletteEntry& e : palette)
        w.u8(e.blue).u8(e.green).u8(e.red).u8(e.reserved);
    for (std::int32_t y = bitmap.height() - 1; y >= 0; --y)
        w.raw({bitmap.rowData(y), bitmap.stride()});
    return std::move(w.bytes);
}

} // namespace hexopal
