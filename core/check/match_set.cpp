#include "check/match_set.h"

#include <algorithm>
#include <bit>

namespace hexopal {

TestMatches::TestMatches(std::int32_t width, std::int32_t height)
    : width_(width),
      height_(height),
      wordsPerRow_((static_cast<std::size_t>(width) + 63) / 64),
      bits_(wordsPerRow_ * static_cast<std::size_t>(height))
{ }

bool TestMatches::passes(Point p) const
{
    if (p.x < 0 || p.y < 0 || p.x >= width_ || p.y >= height_)
        return false;
    return (row(p.y)[static_cast<std::size_t>(p.x) / 64] >> (p.x % 64)) & 1;
}

void TestMatches::recount()
{
    count_ = 0;
    for (std::uint64_t w : bits_)
        count_ += std::popcount(w);
}

namespace {

// The first passing x at or right of `from` in one row, or -1.
std::int32_t firstInRow(std::span<const std::uint64_t> row, std::int32_t from)
{
    for (auto k = static_cast<std::size_t>(from) / 64; k < row.size(); ++k) {
        std::uint64_t w = row[k];
        if (k == static_cast<std::size_t>(from) / 64)
            w &= ~std::uint64_t{0} << (from % 64);
        if (w != 0)
            return static_cast<std::int32_t>(64 * k + static_cast<std::size_t>(std::countr_zero(w)));
    }
    return -1;
}

// The last passing x at or left of `upTo` in one row, or -1.
std::int32_t lastInRow(std::span<const std::uint64_t> row, std::int32_t upTo)
{
    for (auto k = static_cast<std::ptrdiff_t>(upTo / 64); k >= 0; --k) {
        std::uint64_t w = row[static_cast<std::size_t>(k)];
        if (k == upTo / 64 && upTo % 64 != 63)
            w &= (std::uint64_t{1} << (upTo % 64 + 1)) - 1;
        if (w != 0)
            return static_cast<std::int32_t>(64 * k + 63 - std::countl_zero(w));
    }
    return -1;
}

} // namespace

std::optional<Point> TestMatches::first() const
{
    // The smallest x over all rows; the topmost row holding it wins.
    std::optional<Point> best;
    for (std::int32_t y = 0; y < height_; ++y) {
        const std::int32_t x = firstInRow(row(y), 0);
        if (x >= 0 && (!best || x < best->x))
            best = Point{x, y};
    }
    return best;
}

std::optional<Point> TestMatches::last() const
{
    std::optional<Point> best;
    for (std::int32_t y = height_ - 1; y >= 0; --y) {
        const std::int32_t x = lastInRow(row(y), width_ - 1);
        if (x >= 0 && (!best || x > best->x))
            best = Point{x, y};
    }
    return best;
}

std::int64_t TestMatches::rank(Point p) const
{
    std::int64_t before = 0;
    const std::int32_t columns = std::clamp(p.x, 0, width_); // columns left of p wholly
    for (std::int32_t y = 0; y < height_; ++y) {
        const auto bits = row(y);
        const auto whole = static_cast<std::size_t>(columns) / 64;
        for (std::size_t k = 0; k < whole; ++k)
            before += std::popcount(bits[k]);
        if (columns % 64 != 0)
            before += std::popcount(bits[whole] & ((std::uint64_t{1} << (columns % 64)) - 1));
        if (y < p.y && passes({p.x, y}))
            ++before;
    }
    return before;
}

std::optional<Point> TestMatches::next(Point p) const
{
    if (p.x >= 0 && p.x < width_)
        for (std::int32_t y = std::max(p.y + 1, 0); y < height_; ++y)
            if (passes({p.x, y}))
                return Point{p.x, y};
    std::optional<Point> best;
    if (p.x + 1 < width_)
        for (std::int32_t y = 0; y < height_; ++y) {
            const std::int32_t x = firstInRow(row(y), std::max(p.x + 1, 0));
            if (x >= 0 && (!best || x < best->x))
                best = Point{x, y};
        }
    return best ? best : first();
}

std::optional<Point> TestMatches::previous(Point p) const
{
    if (p.x >= 0 && p.x < width_)
        for (std::int32_t y = std::min(p.y - 1, height_ - 1); y >= 0; --y)
            if (passes({p.x, y}))
                return Point{p.x, y};
    std::optional<Point> best;
    if (p.x > 0)
        for (std::int32_t y = height_ - 1; y >= 0; --y) {
            const std::int32_t x = lastInRow(row(y), std::min(p.x - 1, width_ - 1));
            if (x >= 0 && (!best || x > best->x))
                best = Point{x, y};
        }
    return best ? best : last();
}

std::vector<Point> TestMatches::firstPoints(std::size_t count) const
{
    std::vector<Point> points;
    for (auto p = first(); p && points.size() < count && points.size() < static_cast<std::size_t>(count_); p = next(*p))
        points.push_back(*p);
    return points;
}

} // namespace hexopal
