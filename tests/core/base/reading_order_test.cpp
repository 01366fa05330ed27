#include <gtest/gtest.h>

#include <vector>

#include "base/reading_order.h"

using namespace hexopal;

namespace {

Rect box(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

} // namespace

TEST(ReadingOrder, RowsTopToBottomEachLeftToRight)
{
    // A readout and its copy button, whose tops differ by a few pixels, share a row;
    // the next row is read only after it.
    // clang-format off
    const std::vector<Rect> boxes = {
        box(192, 421, 25, 26), // 0: button of row 1
        box(56, 488, 49, 21), // 1: row 3, left
        box(56, 424, 129, 21), // 2: row 1, left
        box(112, 486, 25, 25), // 3: row 3, middle
        box(56, 456, 49, 21), // 4: row 2
        box(192, 483, 23, 20), // 5: row 3, right
    };
    // clang-format on
    EXPECT_EQ(readingOrder(boxes), (std::vector<std::size_t>{2, 0, 4, 1, 3, 5}));
}

TEST(ReadingOrder, TallBoxDoesNotSwallowTheRowsBesideIt)
{
    // A tall group box takes into its row only the boxes whose middle lies beside it;
    // the boxes below its bottom begin rows of their own.
    // clang-format off
    const std::vector<Rect> boxes = {
        box(224, 418, 49, 157), // 0: tall, middle 496
        box(224, 579, 49, 17), // 1: below it
        box(288, 600, 97, 17), // 2: next row, left
        box(478, 592, 49, 21), // 3: next row, right (middle 602 within 2's height)
        box(300, 480, 20, 20), // 4: beside the tall box, middle 490: joins its row
    };
    // clang-format on
    EXPECT_EQ(readingOrder(boxes), (std::vector<std::size_t>{0, 4, 1, 2, 3}));
}

TEST(ReadingOrder, EdgeCases)
{
    EXPECT_TRUE(readingOrder({}).empty());
    const std::vector<Rect> same = {box(5, 5, 10, 10), box(5, 5, 10, 10), box(5, 5, 10, 10)};
    EXPECT_EQ(readingOrder(same), (std::vector<std::size_t>{0, 1, 2}));
    // Touching but not overlapping: two rows.
    const std::vector<Rect> stacked = {box(50, 10, 10, 10), box(0, 20, 10, 10)};
    EXPECT_EQ(readingOrder(stacked), (std::vector<std::size_t>{0, 1}));
    // Empty boxes still get a place.
    const std::vector<Rect> empty = {box(9, 0, 0, 0), box(0, 0, 0, 0)};
    EXPECT_EQ(readingOrder(empty).size(), 2u);
}
