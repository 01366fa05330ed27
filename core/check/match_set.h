#pragma once
// The points of a picture where a test passes, and the walk through them in column
// order that next and previous match take.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/geometry.h"

namespace hexopal {

// The points of a picture where a test passes, as one bit per point, row by row.
class TestMatches {
public:
    TestMatches() = default;
    TestMatches(std::int32_t width, std::int32_t height);

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    std::int64_t count() const { return count_; }
    bool passes(Point p) const;
    // Bit x % 64 of word x / 64 for the point (x, y); bits past the width are 0.
    std::span<const std::uint64_t> row(std::int32_t y) const
    {
        return {bits_.data() + wordsPerRow_ * static_cast<std::size_t>(y), wordsPerRow_};
    }
    std::span<std::uint64_t> row(std::int32_t y)
    {
        return {bits_.data() + wordsPerRow_ * static_cast<std::size_t>(y), wordsPerRow_};
    }
    void recount();

    // The next passing point after p in column order (smallest x, then smallest y),
    // starting again from the first after the last; none when nothing passes.
    std::optional<Point> next(Point p) const;
    // The passing point before p in the same order, going round the other way.
    std::optional<Point> previous(Point p) const;
    // The first and the last passing point in column order.
    std::optional<Point> first() const;
    std::optional<Point> last() const;
    // How many passing points come before p in column order.
    std::int64_t rank(Point p) const;
    // The first `count` passing points in column order, or all of them when fewer.
    std::vector<Point> firstPoints(std::size_t count) const;

private:
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::size_t wordsPerRow_ = 0;
    std::vector<std::uint64_t> bits_;
    std::int64_t count_ = 0;
};

} // namespace hexopal
