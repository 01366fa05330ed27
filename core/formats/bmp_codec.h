#pragma once
// The Windows BMP format: a decoder over bytes in memory and an encoder.

#include <cstdint>
#include <span>
#include <vector>

#include "base/result.h"
#include "image/bitmap.h"

namespace hexopal {

// Decodes a whole BMP file. 0 bytes give the empty bitmap. Uncompressed and bit-field
// files keep their pixel format, colour table and masks; run-length files are
// expanded into kScreenFormat. Fails with kBitmapNotValid, kStreamReadError or
// kOutOfMemory, the last before anything is allocated.
Result<Bitmap> decodeBmp(std::span<const std::uint8_t> bytes);

// Encodes a bitmap as a BMP file with a 40-byte header, bottom row first; masks other
// than the defaults are written as bit fields. The empty bitmap gives 0 bytes.
std::vector<std::uint8_t> encodeBmp(const Bitmap& bitmap);

} // namespace hexopal
