#pragma once
// Writes a Windows metafile that holds a picture as one device-independent bitmap,
// stretched over the whole picture (a STRETCHDIB record). The file is placeable:
// its box and 96 units per inch give its size in screen pixels.

#include <cstdint>
#include <vector>

#include "base/result.h"
#include "image/bitmap.h"

namespace hexopal {

// The largest side a Windows metafile's 16-bit coordinates can hold.
inline constexpr std::int32_t kMaxWmfSide = 32767;

// Fails with "Stream write error" when a side passes kMaxWmfSide. The empty bitmap
// gives a metafile with no drawing.
Result<std::vector<std::uint8_t>> wmfHoldingBitmap(const Bitmap& bitmap);

} // namespace hexopal
