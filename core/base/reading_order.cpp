#include "base/reading_order.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace hexopal {

namespace {

bool middleWithin(const Rect& a, const Rect& b)
{
    const std::int64_t twiceMiddle = std::int64_t{a.top} + a.bottom;
    return twiceMiddle >= 2 * std::int64_t{b.top} && twiceMiddle < 2 * std::int64_t{b.bottom};
}

} // namespace

std::vector<std::size_t> readingOrder(std::span<const Rect> boxes)
{
    std::vector<std::size_t> byTop(boxes.size());
    std::iota(byTop.begin(), byTop.end(), std::size_t{0});
    // Ties keep the given order: the index breaks them.
    std::sort(byTop.begin(), byTop.end(),
              [&](std::size_t a, std::size_t b) { return std::pair(boxes[a].top, a) < std::pair(boxes[b].top, b); });

    std::vector<std::size_t> order;
    std::vector<bool> placed(boxes.size(), false);
    for (std::size_t first : byTop) {
        if (placed[first])
            continue;
        std::vector<std::size_t> row;
        for (std::size_t i : byTop)
            if (!placed[i]
                && (i == first || middleWithin(boxes[i], boxes[first]) || middleWithin(boxes[first], boxes[i])))
                row.push_back(i);
        std::sort(row.begin(), row.end(), [&](std::size_t a, std::size_t b) {
            return std::pair(boxes[a].left, a) < std::pair(boxes[b].left, b);
        });
        for (std::size_t i : row) {
            placed[i] = true;
            order.push_back(i);
        }
    }
    return order;
}

} // namespace hexopal
