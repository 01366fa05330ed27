#pragma once
// Run-length compressed BMP pixel data (RLE8 and RLE4), expanded into 24 bits.

#include <cstdint>
#include <span>

#include "formats/bmp_header.h"
#include "image/bitmap.h"

namespace hexopal {

// Expands the data into target, a 24-bit bitmap whose pixels are all 0. Rows run
// bottom row first, as the format requires. Pixels that the data skips (by a
// delta, an early end of line or an early end of the data) stay black; runs past
// the row's end and moves past the last row are dropped, never wrapped. Palette
// indices past the table give black.
void expandRunLength(std::span<const std::uint8_t> data, BmpCompression compression,
                     std::span<const PaletteEntry> palette, Bitmap& target);

} // namespace hexopal
