#include "patch/patch.h"

#include <algorithm>

namespace hexopal {

Rect patchRect(const Bitmap& picture, Point point, int size)
{
    const int half = size / 2;
    return Rect{std::max(point.x - half, 0), std::max(point.y - half, 0), std::min(point.x + half + 1, picture.width()),
                std::min(point.y + half + 1, picture.height())};
}

std::vector<Rect> patchRects(const Bitmap& picture, Point point)
{
    std::vector<Rect> rects;
    for (int size = kSmallestPatchSize; size <= kLargestPatchSize; size += 2) {
        const Rect rect = patchRect(picture, point, size);
        if (!rects.empty() && rect == rects.back())
            break;
        rects.push_back(rect);
    }
    return rects;
}

Patch cutPatch(const Bitmap& picture, const Rect& rect, Point point)
{
    Patch patch;
    patch.width = rect.width();
    patch.height = rect.height();
    patch.point = {point.x - rect.left, point.y - rect.top};
    patch.pixels.reserve(static_cast<std::size_t>(patch.width) * patch.height);
    withPixelReader(picture, [&](const auto& reader) {
        for (std::int32_t y = rect.top; y < rect.bottom; ++y)
            for (std::int32_t x = rect.left; x < rect.right; ++x)
                patch.pixels.push_back(reader.pixel(x, y));
    });
    return patch;
}

std::string_view patchMatchName(PatchMatch match)
{
    switch (match) {
    case PatchMatch::Exact:
        return "exact";
    case PatchMatch::Tolerant:
        return "tolerant";
    case PatchMatch::Correlation:
        return "correlation";
    }
    return "exact";
}

} // namespace hexopal
