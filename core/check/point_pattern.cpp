#include "check/point_pattern.h"

namespace hexopal {

PointPattern readPattern(const Bitmap& bitmap, Point point, TColor centre, int step)
{
    PointPattern pattern{point, step, centre, {}};
    const auto around = stepNeighbours(point, step);
    for (std::size_t i = 0; i < around.size(); ++i)
        pattern.neighbours[i] = bitmap.pixel(around[i].x, around[i].y);
    return pattern;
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
        return bitmap.pixel(at.x, at.y) == pattern.centre && is(0) && is(1) && is(2) && is(3) && is(4) && is(5) && is(6)
            && is(7);
    }
    return false;
}

} // namespace hexopal
