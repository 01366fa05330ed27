#pragma once
// A device-independent bitmap inside a metafile record: its header and the pixel
// bytes that follow must agree, and its size must stay sane, so that a drawing
// library neither reads past the record nor expands a small record into gigabytes.

#include <cstdint>

#include "base/byte_view.h"

namespace hexopal {

// The most pixels a bitmap inside a metafile may have (a 8192 x 8192 picture).
inline constexpr std::uint64_t kMaxMetafileBitmapPixels = std::uint64_t{1} << 26;

// header: the bytes of the bitmap header and colour table; bitsLength: how many
// pixel bytes there are.
bool plausibleDib(const ByteView& header, std::uint64_t bitsLength);

// A bitmap stored as header, colour table and pixels in one run of bytes.
bool plausiblePackedDib(const ByteView& dib);

} // namespace hexopal
