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
};

enum class TestForm {
    // The copy button's fragment with "step" unchecked: the point's colour alone.
    PointOnly,
    // Its if with "step" checked, as C++ reads it (&& before ||): any one of the pairs
    // c1 c2, c3 c4, c5 c6, c7 c8 passes; the centre is not tested.
    CopiedIf,
    // The centre and all eight neighbours.
    Strict,
};

// The pattern of a point at a step: the eight neighbours read from the bitmap now
// (-1 outside it), with the given picked colour.
PointPattern readPattern(const Bitmap& bitmap, Point point, TColor centre, int step);

// One plain evaluation of the test at (x, y), each pixel read as the pixel read does:
// the reference that the whole-picture check is held to.
bool passesAt(const Bitmap& bitmap, const PointPattern& pattern, TestForm form, Point at);

} // namespace hexopal
