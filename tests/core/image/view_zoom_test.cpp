#include <gtest/gtest.h>

#include "image/view_zoom.h"

using namespace hexopal;

TEST(ViewZoom, StepsWalkTheTableAndStopAtItsEnds)
{
    struct Case {
        int zoom, steps, expected;
    };
    const Case cases[] = {{1, 1, 2},  {2, 1, 4},  {8, 1, 16},  {16, 1, 16}, {16, -1, 8}, {1, -1, 1},
                          {1, 4, 16}, {1, 9, 16}, {16, -9, 1}, {3, 1, 2},   {0, 0, 1},   {4, 0, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(zoomStep(c.zoom, c.steps), c.expected) << c.zoom << " by " << c.steps;
}

// A press anywhere inside a pixel's square picks that pixel, at every zoom and with
// the fractional positions a 1.5 scale delivers; left of and above the picture the
// point is negative, never rounded to 0.
TEST(ViewZoom, PositionsMapToThePixelWhoseSquareHoldsThem)
{
    struct Case {
        double x, y;
        int zoom;
        Point expected;
    };
    // clang-format off
    const Case cases[] = {
        {0.0, 0.0, 1, {0, 0}},         {12.99, 7.5, 1, {12, 7}},      {13.0, 7.0, 1, {13, 7}},
        {15.99, 15.99, 16, {0, 0}},    {16.0, 31.9, 16, {1, 1}},      {100.5, 64.0, 8, {12, 8}},
        {2.66, 1.34, 2, {1, 0}},       {-0.01, 5.0, 1, {-1, 5}},      {-0.5, -17.0, 16, {-1, -2}},
        {16383.9, 12287.9, 16, {1023, 767}}, {1e12, -1e12, 1, {2147483647, -2147483647 - 1}},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(pictureAtView(c.x, c.y, c.zoom), c.expected) << c.x << "," << c.y << " at " << c.zoom;
}

TEST(ViewZoom, PixelSquaresTileTheViewAndRoundTrip)
{
    for (int zoom : kZoomFactors) {
        for (Point p : {Point{0, 0}, Point{1023, 767}, Point{5, 9}}) {
            const Rect r = viewRectOfPixel(p, zoom);
            EXPECT_EQ(r.width(), zoom);
            EXPECT_EQ(r.height(), zoom);
            EXPECT_EQ(pictureAtView(r.left, r.top, zoom), p);
            EXPECT_EQ(pictureAtView(r.right - 0.001, r.bottom - 0.001, zoom), p);
            EXPECT_EQ(pictureAtView(r.right, r.top, zoom), (Point{p.x + 1, p.y}));
        }
    }
}

TEST(ViewZoom, ZoomKeepsThePointUnderThePointer)
{
    struct Case {
        int scroll;
        double pointer;
        int from, to, expected;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, 1, 2, 0},       // the top-left corner stays put
        {0, 100, 1, 2, 100},   // picture x 100 under the pointer: 200 in the new view
        {300, 50, 2, 4, 650},  // x 175: 700 - 50
        {650, 50, 4, 2, 300},  // and back
        {0, 276, 1, 16, 4140}, // the middle of the scroll box at 16x
        {120, 7.5, 16, 1, 0},  // out to 1x: x 7.97 sits 7.5 from the edge
    };
    // clang-format on
    for (const Case& c : cases) {
        const int s = scrollAfterZoom(c.scroll, c.pointer, c.from, c.to);
        EXPECT_EQ(s, c.expected) << c.scroll << " " << c.pointer << " " << c.from << "->" << c.to;
        // The picture point under the pointer is the same before and after.
        EXPECT_NEAR((s + c.pointer) / c.to, (c.scroll + c.pointer) / c.from, 0.5 / c.to);
    }
}

TEST(ViewZoom, NudgeStopsAtTheEdges)
{
    struct Case {
        Point from;
        int dx, dy;
        Point expected;
    };
    // clang-format off
    const Case cases[] = {
        {{10, 20}, 1, 0, {11, 20}},     {{10, 20}, 0, -10, {10, 10}}, {{0, 0}, -1, 0, {0, 0}},
        {{0, 5}, -10, 0, {0, 5}},       {{3, 5}, -10, 0, {0, 5}},     {{99, 49}, 1, 1, {99, 49}},
        {{95, 45}, 10, 10, {99, 49}},
        {{500, 300}, 0, -1, {99, 49}}, // a point outside a smaller picture comes back in
        {{-4, -4}, 1, 0, {0, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto p = nudgedPoint(c.from, c.dx, c.dy, 100, 50);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(*p, c.expected) << c.from.x << "," << c.from.y << " by " << c.dx << "," << c.dy;
    }
    EXPECT_EQ(nudgedPoint({2147483647, 0}, 10, 0, 100, 50), (Point{99, 0}));
    EXPECT_FALSE(nudgedPoint({0, 0}, 1, 0, 0, 0).has_value());
    EXPECT_FALSE(nudgedPoint({0, 0}, 1, 0, 10, 0).has_value());
}
