#pragma once
// Checks a pixel test against a whole picture: every point where it passes, with
// neighbours outside the picture reading as -1, as the pixel read gives them.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "bitmap.h"
#include "point_pattern.h"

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

private:
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::size_t wordsPerRow_ = 0;
    std::vector<std::uint64_t> bits_;
    std::int64_t count_ = 0;
};

// Every point of the bitmap where the test passes. Reads each row once per colour the
// test needs there, and skips the rest of a row's work as soon as no point can pass.
TestMatches checkTest(const Bitmap& bitmap, const PointPattern& pattern, TestForm form);

// The smallest step from 1 to 6 at which the strict test of the picked point, with its
// neighbours read at that step, passes there and nowhere else; none if no step does.
std::optional<int> smallestUniqueStep(const Bitmap& bitmap, Point point, TColor centre);

} // namespace hexopal
