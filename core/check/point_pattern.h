#pragma once
// A pixel test around one point: the colours it expects at the point itself and at its
// eight neighbours at a step, and the three forms of test built from them.

#include <array>
#include <cstdint>

#include "base/geometry.h"
#include "base/tcolor.h"
#include "image/bitmap.h"
#include "snippets/neighbourhood.h"

namespace hexopal {

inline constexpr int kSmallestStep = 1;
inline constexpr int kLargestStep = 6;

struct PointPattern {
    Point point; // the picked point, where the test is meant to pass
    int step = 6; // sz: how far the neighbours lie from the point
    TColor centre = kNoColour; // the picked colour
    std::array<TColor, 8> neighbours{}; // c1 .. c8, in the order of stepNeighbours
    // How far each of red, green and blue may lie from the expected colour for the
    // strict test to pass (0 to 255); the other forms always compare exactly.
    int tolerance = 0;
};

inline constexpr int kLargestTolerance = 255;
// A channel distance larger than any tolerance: a colour read where -1 is expected, or
// -1 (outside the picture) where a colour is.
inline constexpr int kNeverMatches = 256;

// The largest difference of red, green and blue between two colours; kNeverMatches
// unless both are colours, or 0 when neither is and they are equal (-1 against -1).
int channelDistance(TColor expected, TColor read);

enum class TestForm {
    // The copy button's fragment with "step" unchecked: the point's colour alone.
    PointOnly,
    // Its if with "step" checked, as C++ reads it (&& before ||): any one of the pairs
    // c1 c2, c3 c4, c5 c6, c7 c8 passes; the centre is not tested.
    CopiedIf,
    // The centre and all eight neighbours, each within the pattern's tolerance.
    Strict,
};

// The pattern of a point at a step: the eight neighbours read from the bitmap now
// (-1 outside it), with the given picked colour.
PointPattern readPattern(const Bitmap& bitmap, Point point, TColor centre, int step);

// One plain evaluation of the test at (x, y), each pixel read as the pixel read does:
// the reference that the whole-picture check is held to.
bool passesAt(const Bitmap& bitmap, const PointPattern& pattern, TestForm form, Point at);

// The largest channel distance over the nine points of the strict test at (x, y): the
// strict test passes there at every tolerance from this one up. The plain evaluation
// that the one-pass robustness figure is held to.
int strictDistanceAt(const Bitmap& bitmap, const PointPattern& pattern, Point at);

} // namespace hexopal
