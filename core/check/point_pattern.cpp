#include "check/point_pattern.h"

#include <algorithm>
#include <cstdlib>

namespace hexopal {

PointPattern readPattern(const Bitmap& bitmap, Point point, TColor centre, int step)
{
    PointPattern pattern{point, step, centre, {}};
    const auto around = stepNeighbours(point, step);
    for (std::size_t i = 0; i < around.size(); ++i)
        pattern.neighbours[i] = bitmap.pixel(around[i].x, around[i].y);
    return pattern;
}

int channelDistance(TColor expected, TColor read)
{
    const auto isColour = [](TColor c) { return c >= 0 && c <= kWhite; };
    if (!isColour(expected) || !isColour(read))
        return expected == read ? 0 : kNeverMatches;
    return std::max({std::abs(redOf(expected) - redOf(read)), std::abs(greenOf(expected) - greenOf(read)),
                     std::abs(blueOf(expected) - blueOf(read))});
}

int strictDistanceAt(const Bitmap& bitmap, const PointPattern& pattern, Point at)
{
    int distance = channelDistance(pattern.centre, bitmap.pixel(at.x, at.y));
    const auto around = stepNeighbours(at, pattern.step);
    for (std::size_t i = 0; i < around.size(); ++i)
        distance = std::max(distance, channelDistance(pattern.neighbours[i], bitmap.pixel(around[i].x, around[i].y)));
    return distance;
}

bool passesAt(const Bitmap& bitmap, const PointPattern& pattern, TestForm form, Point at)
{
    const auto around = stepNeighbours(at, pattern.step);
    const auto is = [&](std::size_t i) { return pattern.neighbours[i] == bitmap.pixel(around[i].x, around[i].y); };
    switch (form) {
    case TestForm::PointOnly:
        return bitmap.pixel(at.x, at.y) == pattern.centre;
    case TestForm::CopiedIf:
        return (is(0) && is(1)) || (is(2) && is(3)) || (is(4) && is(5)) || (is(6) && is(7));
    case TestForm::Strict:
        return strictDistanceAt(bitmap, pattern, at) <= pattern.tolerance;
    }
    return false;
}

} // namespace hexopal
