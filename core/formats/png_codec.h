#pragma once
// The PNG format through libpng: a decoder over bytes in memory and an encoder.
//
// The decoder gives the colour values as stored: no gamma, colour profile or
// transparency chunk changes them, and alpha is dropped. 16-bit samples are scaled
// to 8 bits and rounded, v * 255 / 65535 (0xFF00 gives 0xFE, 0x0081 gives 0x01), as
// Qt's reader and every colour picker that shows 8-bit values do. Pictures open in the pixel format that holds them without loss:
// palette pictures of 1, 4 and 8 bits keep their bits and colour table (2 bits
// widen to 4), grey pictures become palette pictures of the same depth over a grey
// ramp (16 bits become 8), colour pictures 24-bit.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "image/bitmap.h"

namespace hexopal {

// Decodes a whole PNG file. 0 bytes give the empty bitmap. A damaged file fails with
// kPngNotValid (kPngFileNotValid naming the file when a name is given); a picture past
// the size limit fails with kOutOfMemory, decided from the header before anything
// is decoded.
Result<Bitmap> decodePng(std::span<const std::uint8_t> bytes, std::string_view fileName = {});

// The same, but rows below the first `rows` are not decoded where the file allows it:
// the bitmap is min(rows, height) rows high, or the whole picture for an interlaced
// file, whose rows arrive in several passes over the whole picture.
Result<Bitmap> decodePngTop(std::span<const std::uint8_t> bytes, std::int32_t rows);

// Encodes a bitmap as a PNG file: palette formats as palette PNGs of the same depth,
// the others as 8-bit RGB. The empty bitmap gives 0 bytes.
Result<std::vector<std::uint8_t>> encodePng(const Bitmap& bitmap);

} // namespace hexopal
