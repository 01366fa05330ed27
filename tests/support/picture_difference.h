#pragma once
// Where a grabbed picture first differs from the screen as another program read it.

#include <string>

#include "image/bitmap.h"

// The first pixel where the picture differs from the screen's area at the origin, as
// "x, y: picture's colour against screen's colour", or "" when none does.
inline std::string firstDifference(const hexopal::Bitmap& picture, const hexopal::Bitmap& screen, hexopal::Point origin)
{
    for (std::int32_t y = 0; y < picture.height(); ++y)
        for (std::int32_t x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != screen.pixel(x + origin.x, y + origin.y))
                return std::to_string(x) + ", " + std::to_string(y) + ": " + std::to_string(picture.pixel(x, y))
                    + " against " + std::to_string(screen.pixel(x + origin.x, y + origin.y));
    return {};
}
