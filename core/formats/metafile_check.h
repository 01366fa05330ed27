#pragma once
// Structural checks of enhanced (EMF) and Windows (WMF) metafiles, made before any
// drawing library sees the bytes: the header, every record's size inside the file,
// the counts inside their records, object indices inside the object table, and the
// end record.

#include <cstdint>
#include <span>

#include "base/result.h"

namespace hexopal {

struct MetafileInfo {
    // The picture's own size in screen pixels.
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The bytes up to and including the end record; anything after it is not drawn.
    std::uint64_t length = 0;
};

// The size comes from the header's frame (hundredths of a millimetre at 96 pixels
// per inch), else from its bounds.
Result<MetafileInfo> checkEmf(std::span<const std::uint8_t> bytes);

// The size comes from the placeable header's box and units per inch; without one,
// from the first window extent scaled down to fit 1024 x 768, else 1024 x 768.
Result<MetafileInfo> checkWmf(std::span<const std::uint8_t> bytes);

// Whether a Windows metafile starts with a placeable header, which gives it a
// physical size.
bool isPlaceableWmf(std::span<const std::uint8_t> bytes);

} // namespace hexopal
