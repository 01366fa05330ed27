#pragma once
// The headers of a BMP file: the 14-byte file header, the information header in
// one of its sizes, and the colour masks, read and checked before any pixel.

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/result.h"
#include "image/bitmap.h"

namespace hexopal {

enum class BmpCompression : std::uint32_t {
    Rgb = 0,
    Rle8 = 1,
    Rle4 = 2,
    BitFields = 3,
    Jpeg = 4,
    Png = 5,
    AlphaBitFields = 6,
};

inline constexpr std::size_t kBmpFileHeaderSize = 14;
inline constexpr std::uint32_t kBmpCoreHeaderSize = 12; // OS/2 1.x: 16-bit sizes, 3-byte colours
inline constexpr std::uint32_t kBmpInfoHeaderSize = 40;

struct BmpHeader {
    std::int32_t width = 0;
    std::int32_t height = 0; // rows, always 0 or more
    bool topDown = false;
    PixelFormat format = PixelFormat::Bits24;
    BmpCompression compression = BmpCompression::Rgb;
    ColourMasks masks; // red, green, blue; alpha is not kept
    std::uint32_t coloursUsed = 0; // 0: the format's full table
    std::size_t paletteEntrySize = 4;
    std::size_t paletteOffset = 0; // where the colour table begins
    std::uint32_t pixelDataOffset = 0; // as the file header says

    bool isRunLength() const { return compression == BmpCompression::Rle8 || compression == BmpCompression::Rle4; }
    // The format of the decoded bitmap: run-length data is expanded to the screen's.
    PixelFormat decodedFormat() const { return isRunLength() ? kScreenFormat : format; }
};

// Reads and checks the headers. Fails with "Bitmap image is not valid" for what the
// program can't decode, "Stream read error" when the bytes end inside the headers,
// and "Out of memory" when the pixels would pass kMaxPixelBytes.
Result<BmpHeader> readBmpHeader(std::span<const std::uint8_t> bytes);

} // namespace hexopal
