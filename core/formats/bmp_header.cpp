#include "formats/bmp_header.h"

#include <limits>
#include <optional>

#include "base/byte_reader.h"
#include "base/byte_view.h"
#include "base/messages.h"

namespace hexopal {

namespace {

// OS/2 2.x headers come in 16 and 64 bytes; their fields start as in the Windows
// 40-byte header, but compression 3 and 4 mean Huffman and 24-bit RLE there.
enum class HeaderKind { Core, Os2, Windows };

std::optional<HeaderKind> headerKind(std::uint32_t size)
{
    switch (size) {
    case kBmpCoreHeaderSize:
        return HeaderKind::Core;
    case 16:
    case 64:
        return HeaderKind::Os2;
    case kBmpInfoHeaderSize:
    case 52:
    case 56:
    case 108:
    case 124:
        return HeaderKind::Windows;
    default:
        return std::nullopt;
    }
}

std::optional<PixelFormat> pixelFormatOf(std::uint16_t bits)
{
    for (PixelFormat f : {PixelFormat::Bits1, PixelFormat::Bits4, PixelFormat::Bits8, PixelFormat::Bits16,
                          PixelFormat::Bits24, PixelFormat::Bits32})
        if (bitsPerPixel(f) == bits)
            return f;
    return std::nullopt;
}

bool compressionFits(BmpCompression compression, PixelFormat format, HeaderKind kind)
{
    switch (compression) {
    case BmpCompression::Rgb:
        return true;
    case BmpCompression::Rle8:
        return format == PixelFormat::Bits8;
    case BmpCompression::Rle4:
        return format == PixelFormat::Bits4;
    case BmpCompression::BitFields:
        if (kind == HeaderKind::Os2)
            return false; // Huffman 1D
        [[fallthrough]];
    case BmpCompression::AlphaBitFields:
        return format == PixelFormat::Bits16 || format == PixelFormat::Bits32;
    default:
        return false; // JPEG, PNG, OS/2 RLE24 and unknown values
    }
}

Error notValid() { return makeError(kBitmapNotValid); }
Error streamReadError() { return makeError(kStreamReadError); }

} // namespace

Result<BmpHeader> readBmpHeader(std::span<const std::uint8_t> bytes)
{
    ByteReader reader(bytes);
    if (!reader.hasRoom(2) || bytes[0] != 'B' || bytes[1] != 'M')
        return notValid();
    if (!reader.hasRoom(kBmpFileHeaderSize + 4))
        return streamReadError();

    BmpHeader h;
    reader.skip(2 + 4 + 2 + 2); // signature, file size, two reserved words
    h.pixelDataOffset = reader.u32();
    const std::uint32_t infoSize = reader.u32();
    const std::optional<HeaderKind> kind = headerKind(infoSize);
    if (!kind)
        return notValid();
    reader.seek(kBmpFileHeaderSize);
    const std::span<const std::uint8_t> info = reader.bytes(infoSize);
    if (reader.failed())
        return streamReadError();

    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bits = 0;
    if (*kind == HeaderKind::Core) {
        ByteReader core(info);
        core.skip(4);
        width = core.u16();
        height = core.u16();
        planes = core.u16();
        bits = core.u16();
        h.paletteEntrySize = 3;
    } else {
        // The fields of every header but the core one, at their offsets from the start
        // of the header, as far as the 40-byte header and the three masks go. Fields a
        // shorter header lacks read as 0.
        const ByteView fields(info);
        width = static_cast<std::int32_t>(fields.u32(4));
        height = static_cast<std::int32_t>(fields.u32(8));
        planes = fields.u16(12);
        bits = fields.u16(14);
        h.compression = static_cast<BmpCompression>(fields.u32(16));
        h.coloursUsed = fields.u32(32);
        if (*kind == HeaderKind::Windows && infoSize >= 52)
            h.masks = ColourMasks{fields.u32(40), fields.u32(44), fields.u32(48), 0};
    }

    if (planes != 1)
        return notValid();
    const std::optional<PixelFormat> format = pixelFormatOf(bits);
    if (!format)
        return notValid();
    h.format = *format;
    if (!compressionFits(h.compression, h.format, *kind))
        return notValid();

    // A negative height means rows stored top row first; the magnitude is taken in
    // 64 bits so that INT32_MIN is safe.
    h.topDown = height < 0;
    height = height < 0 ? -height : height;
    if (width < 0 || (h.topDown && h.isRunLength()))
        return notValid();

    // The size check comes before anything is allocated: a short file may claim
    // any size. stride * height is compared by division so it can't overflow.
    const std::uint64_t stride = rowStride(width, h.decodedFormat());
    if (stride != 0 && static_cast<std::uint64_t>(height) > kMaxPixelBytes / stride)
        return makeError(kOutOfMemory);
    if (height > std::numeric_limits<std::int32_t>::max())
        return notValid(); // only a zero width gets here
    h.width = static_cast<std::int32_t>(width);
    h.height = static_cast<std::int32_t>(height);

    // The 40-byte header keeps its masks after itself, before the colour table.
    if (infoSize == kBmpInfoHeaderSize
        && (h.compression == BmpCompression::BitFields || h.compression == BmpCompression::AlphaBitFields)) {
        h.masks.red = reader.u32();
        h.masks.green = reader.u32();
        h.masks.blue = reader.u32();
        if (h.compression == BmpCompression::AlphaBitFields)
            reader.skip(4);
        if (reader.failed())
            return streamReadError();
    }
    if (h.compression != BmpCompression::BitFields && h.compression != BmpCompression::AlphaBitFields)
        h.masks = {}; // masks in a larger header mean nothing without bit fields
    h.paletteOffset = reader.position();
    return h;
}

} // namespace hexopal
