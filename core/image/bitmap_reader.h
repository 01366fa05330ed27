#pragma once
// Pixel readers specialised per format, for loops that read many pixels.

#include "image/bitmap.h"

namespace hexopal {

namespace detail {

// 24-bit pixels and 32-bit pixels with the plain masks store blue, green, red.
template <std::size_t BytesPerPixel> struct ReaderBgr {
    const Bitmap& bitmap;
    TColor pixel(std::int32_t x, std::int32_t y) const noexcept
    {
        if (!bitmap.contains(x, y))
            return kNoColour;
        const std::uint8_t* p = bitmap.rowData(y) + BytesPerPixel * static_cast<std::size_t>(x);
        return makeTColor(p[2], p[1], p[0]);
    }
};

struct ReaderGeneric {
    const Bitmap& bitmap;
    TColor pixel(std::int32_t x, std::int32_t y) const noexcept
    {
        if (!bitmap.contains(x, y))
            return kNoColour;
        return bitmap.decodeStored(bitmap.storedValue(bitmap.rowData(y), x));
    }
};

} // namespace detail

template <typename Body> decltype(auto) withPixelReader(const Bitmap& bitmap, Body&& body)
{
    if (bitmap.format() == PixelFormat::Bits24)
        return body(detail::ReaderBgr<3>{bitmap});
    if (bitmap.isPlain32())
        return body(detail::ReaderBgr<4>{bitmap});
    return body(detail::ReaderGeneric{bitmap});
}

} // namespace hexopal
