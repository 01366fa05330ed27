#pragma once
// Pixel readers specialised per format, for loops that read many pixels.

#include "bitmap.h"

namespace hexopal {

namespace detail {

struct Reader24 {
    const Bitmap& bitmap;
    TColor pixel(std::int32_t x, std::int32_t y) const noexcept
    {
        if (!bitmap.contains(x, y))
            return kNoColour;
        const std::uint8_t* p = bitmap.rowData(y) + 3 * static_cast<std::size_t>(x);
        return makeTColor(p[2], p[1], p[0]);
    }
};

struct Reader32 {
    const Bitmap& bitmap;
    TColor pixel(std::int32_t x, std::int32_t y) const noexcept
    {
        if (!bitmap.contains(x, y))
            return kNoColour;
        const std::uint8_t* p = bitmap.rowData(y) + 4 * static_cast<std::size_t>(x);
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

template <typename Body>
decltype(auto) withPixelReader(const Bitmap& bitmap, Body&& body)
{
    if (bitmap.format() == PixelFormat::Bits24)
        return body(detail::Reader24{bitmap});
    if (bitmap.isPlain32())
        return body(detail::Reader32{bitmap});
    return body(detail::ReaderGeneric{bitmap});
}

} // namespace hexopal
