#pragma once
// The Check menu's window tests' picture: a red point whose eight neighbours at step 2
// have colours of their own, copied whole to another place and in part to a third.

#include "check/fragments.h"
#include "image/bitmap.h"
#include "snippets/neighbourhood.h"

namespace check_scene {

using namespace hexopal;

inline constexpr TColor kRed = 255;
inline constexpr Point kPicked{20, 20};
inline constexpr Point kCopy{40, 10}; // the picked neighbourhood at step 2, but not at step 1
inline constexpr Point kPairOnly{50, 30}; // only c1 and c2 of it, so only the copied if passes
// The scene set as a picture of its own: taken at the screen's corner.
inline const ScreenPlace kPlace{{0, 0}, 60, 40};

// A white 60 x 40 picture: a red point with eight neighbours of their own colours at
// step 2, copied whole to kCopy and in part to kPairOnly.
inline Bitmap scene()
{
    Bitmap b = Bitmap::create(60, 40, PixelFormat::Bits24).value();
    b.fill({0, 0, 60, 40}, kWhite);
    const auto around = stepNeighbours(kPicked, 2);
    const auto copy = stepNeighbours(kCopy, 2);
    const auto pair = stepNeighbours(kPairOnly, 2);
    for (std::size_t i = 0; i < 8; ++i) {
        const TColor c = 0x101010 * static_cast<TColor>(i + 1);
        b.setPixel(around[i].x, around[i].y, c);
        b.setPixel(copy[i].x, copy[i].y, c);
        if (i < 2)
            b.setPixel(pair[i].x, pair[i].y, c);
    }
    b.setPixel(kPicked.x, kPicked.y, kRed);
    b.setPixel(kCopy.x, kCopy.y, kRed);
    b.setPixel(kCopy.x + 1, kCopy.y, 0); // its step-1 neighbour on the right differs
    return b;
}

} // namespace check_scene
