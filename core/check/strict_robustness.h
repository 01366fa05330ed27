#pragma once
// How robust the strict test of a picked point is: the largest tolerance at which it
// still passes at the picked point alone. Found in one pass over the picture: for each
// point the largest channel distance over its nine points, and the smallest of those.

#include <algorithm>
#include <optional>

#include "check/point_pattern.h"
#include "image/bitmap.h"

namespace hexopal {

struct StrictRobustness {
    int atPick = 0; // the strict distance at the picked point: 0 where it passes exactly
    int elsewhere = kNeverMatches; // the smallest strict distance over every other point

    // The largest tolerance at which the strict test passes at the picked point alone;
    // none when another point is as near as the picked one.
    std::optional<int> uniqueUpTo() const
    {
        if (atPick >= elsewhere)
            return std::nullopt;
        return std::min(elsewhere - 1, kLargestTolerance);
    }
    bool exactCopyElsewhere() const { return elsewhere == 0; }
};

// The figures of the pattern's strict test, whatever its tolerance, over the bitmap.
// Points outside the bitmap read as -1, as they do in the check.
StrictRobustness strictRobustness(const Bitmap& bitmap, const PointPattern& pattern);

} // namespace hexopal
