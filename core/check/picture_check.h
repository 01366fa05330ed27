#pragma once
// Checks a pixel test against a whole picture: every point where it passes, with
// neighbours outside the picture reading as -1, as the pixel read gives them.

#include <optional>

#include "check/match_set.h"
#include "check/point_pattern.h"
#include "image/bitmap.h"

namespace hexopal {

// Every point of the bitmap where the test passes, the strict test within the pattern's
// tolerance. Reads each row once per colour the test needs there, and skips the rest
// of a row's work as soon as no point can pass.
TestMatches checkTest(const Bitmap& bitmap, const PointPattern& pattern, TestForm form);

// The smallest step from 1 to 6 at which the strict test of the picked point, with its
// neighbours read at that step and within the tolerance, passes there and nowhere
// else; none if no step does.
std::optional<int> smallestUniqueStep(const Bitmap& bitmap, Point point, TColor centre, int tolerance = 0);

} // namespace hexopal
