#include "image/view_zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace hexopal {

namespace {

std::int32_t toPixel(double v)
{
    // Positions far outside any picture still give a point outside it.
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::floor(v), lo, hi));
}

} // namespace

int zoomStep(int zoom, int steps)
{
    const auto* at = std::find(kZoomFactors.begin(), kZoomFactors.end(), zoom);
    const long index = at == kZoomFactors.end() ? 0 : at - kZoomFactors.begin();
    const long last = static_cast<long>(kZoomFactors.size()) - 1;
    return kZoomFactors[static_cast<std::size_t>(std::clamp(index + steps, 0L, last))];
}

Point pictureAtView(double x, double y, int zoom)
{
    // At a fractional screen scale a press can land between logical pixels: the
    // pixel is the one whose square holds the press.
    return {toPixel(x / zoom), toPixel(y / zoom)};
}

Rect viewRectOfPixel(Point pixel, int zoom)
{
    return {pixel.x * zoom, pixel.y * zoom, (pixel.x + 1) * zoom, (pixel.y + 1) * zoom};
}

int scrollAfterZoom(int scroll, double pointer, int oldZoom, int newZoom)
{
    const double pictureUnderPointer = (scroll + pointer) / oldZoom;
    return static_cast<int>(std::lround(pictureUnderPointer * newZoom - pointer));
}

std::optional<Point> nudgedPoint(Point from, int dx, int dy, int width, int height)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    auto move = [](std::int32_t v, int d, int size) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{v} + d, 0, size - 1));
    };
    return Point{move(from.x, dx, width), move(from.y, dy, height)};
}

} // namespace hexopal
