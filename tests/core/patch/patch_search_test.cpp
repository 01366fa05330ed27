// The patch search held to one compare per pixel of every place, in every pixel format
// and at widths that end inside a vector; the smallest unique patch held to trying every
// size in turn; copies planted just inside and just outside the tolerance.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <variant>

#include "formats/picture_files.h"
#include "patch/patch_search.h"
#include "support/check_pictures.h"

using namespace hexopal;
using pixel_test_pictures::formatCases;
using pixel_test_pictures::randomPicture;

namespace {

void expectSameMatches(const TestMatches& found, const TestMatches& expected)
{
    ASSERT_EQ(found.count(), expected.count());
    for (std::int32_t y = 0; y < expected.height(); ++y)
        for (std::size_t w = 0; w < expected.row(y).size(); ++w)
            ASSERT_EQ(found.row(y)[w], expected.row(y)[w]) << "row " << y << ", word " << w;
}

// Copies the rectangle of the picture to another place of it.
void plant(Bitmap& picture, const Rect& from, Point to)
{
    for (std::int32_t y = 0; y < from.height(); ++y)
        for (std::int32_t x = 0; x < from.width(); ++x)
            picture.setPixel(to.x + x, to.y + y, picture.pixel(from.left + x, from.top + y));
}

// The smallest unique patch by counting the places of each size in turn.
std::optional<Patch> smallestByCounting(const Bitmap& picture, Point point, int tolerance)
{
    for (const Rect& rect : patchRects(picture, point))
        if (Patch patch = cutPatch(picture, rect, point); findPatchByPixelReads(picture, patch, tolerance).count() == 1)
            return patch;
    return std::nullopt;
}

// Corners, edge points and inner points of a picture.
std::vector<Point> pointsOf(const Bitmap& picture, std::mt19937& random)
{
    const std::int32_t w = picture.width();
    const std::int32_t h = picture.height();
    return {{0, 0},         {w - 1, 0},
            {0, h - 1},     {w - 1, h - 1},
            {w / 2, 0},     {0, h / 2},
            {w - 2, h / 2}, {static_cast<std::int32_t>(random() % w), static_cast<std::int32_t>(random() % h)}};
}

} // namespace

TEST(PatchSearch, FindsWhatEveryPixelCompareFindsInEveryFormat)
{
    std::mt19937 random(1812);
    for (const auto& format : formatCases())
        for (const std::int32_t width : {9, 37, 70})
            for (const int tolerance : {0, 3, 40}) {
                SCOPED_TRACE(testing::Message() << format.name << ", width " << width << ", tolerance " << tolerance);
                Bitmap picture = randomPicture(format, width, 23, 3, random);
                const Rect from = patchRect(picture, {width / 2, 11}, 5);
                plant(picture, from, {width - 5, 18});
                plant(picture, from, {0, 0});
                for (const Point at : {Point{width / 2, 11}, Point{0, 0}, Point{width - 1, 22}}) {
                    const Patch patch = cutPatch(picture, patchRect(picture, at, 5), at);
                    expectSameMatches(findPatch(picture, patch, tolerance),
                                      findPatchByPixelReads(picture, patch, tolerance));
                }
            }
}

TEST(PatchSearch, CopiesJustInsideTheToleranceMatchAndJustOutsideDoNot)
{
    struct Case {
        int tolerance;
        int moved; // how far one channel of one pixel of the copy lies from the patch's
        bool found;
    };
    const Case cases[] = {{8, 7, true}, {8, 8, true}, {8, 9, false}, {0, 0, true}, {0, 1, false}, {1, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tolerance " << c.tolerance << ", moved by " << c.moved);
        std::mt19937 random(7);
        Bitmap picture = randomPicture(formatCases()[5], 80, 40, 200, random);
        const Point point{10, 10};
        const Patch patch = cutPatch(picture, patchRect(picture, point, 7), point);
        plant(picture, patchRect(picture, point, 7), {60, 25});
        // The copy's corner pixel's green moved away from the patch's, down or up.
        const TColor was = picture.pixel(60, 25);
        const int green = greenOf(was) >= 128 ? greenOf(was) - c.moved : greenOf(was) + c.moved;
        picture.setPixel(60, 25, makeTColor(redOf(was), static_cast<std::uint8_t>(green), blueOf(was)));

        const TestMatches found = findPatch(picture, patch, c.tolerance);
        EXPECT_EQ(found.passes({63, 28}), c.found);
        EXPECT_TRUE(found.passes(point));
        EXPECT_EQ(patchElsewhere(picture, patch, c.tolerance, point).has_value(), c.found);
    }
}

TEST(PatchSearch, ElsewhereLooksPastTheOwnPlace)
{
    std::mt19937 random(3);
    Bitmap picture = randomPicture(formatCases()[5], 40, 30, 50, random);
    const Point point{20, 15};
    const Patch patch = cutPatch(picture, patchRect(picture, point, 5), point);
    EXPECT_FALSE(patchElsewhere(picture, patch, 0, point));
    plant(picture, patchRect(picture, point, 5), {30, 2});
    EXPECT_EQ(patchElsewhere(picture, patch, 0, point), (Point{32, 4}));
}

TEST(SmallestUniquePatch, IsTheSizeThatCountingEverySizeGives)
{
    std::mt19937 random(2026);
    // Two or three colours make small patches repeat, so that larger sizes are needed.
    for (const int colours : {2, 3})
        for (const int tolerance : {0, 8})
            for (const auto& format : {formatCases()[2], formatCases()[5], formatCases()[6]}) {
                Bitmap picture = randomPicture(format, 41, 29, colours, random);
                // A repeated block makes the points inside it need patches reaching past it.
                plant(picture, {4, 4, 16, 14}, {24, 14});
                for (const Point point : pointsOf(picture, random)) {
                    SCOPED_TRACE(testing::Message() << format.name << ", " << colours << " colours, tolerance "
                                                    << tolerance << ", point " << point.x << ", " << point.y);
                    EXPECT_EQ(smallestUniquePatch(picture, point, tolerance),
                              smallestByCounting(picture, point, tolerance));
                }
                const Point inCopy{10, 9};
                EXPECT_EQ(smallestUniquePatch(picture, inCopy, tolerance),
                          smallestByCounting(picture, inCopy, tolerance));
            }
}

TEST(SmallestUniquePatch, NoneWhereEveryPatchRepeats)
{
    Bitmap picture = Bitmap::create(100, 90, PixelFormat::Bits24).value();
    picture.fill({0, 0, 100, 90}, makeTColor(9, 99, 199));
    EXPECT_FALSE(smallestUniquePatch(picture, {50, 45}, 0));
    // In a picture smaller than the largest patch, the patches stop growing at the whole
    // picture, which is found once.
    Bitmap small = Bitmap::create(6, 5, PixelFormat::Bits24).value();
    const auto patch = smallestUniquePatch(small, {0, 0}, 0);
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->width, 6);
    EXPECT_EQ(patch->height, 5);
    EXPECT_EQ(patch->point, (Point{0, 0}));
}

TEST(SmallestUniquePatch, OnTheSharedScreenshotIsTheSizeThatCountingGives)
{
    if (!HEXOPAL_HAVE_PNG)
        GTEST_SKIP() << "this build reads no PNG pictures";
    const auto file = std::filesystem::path(HEXOPAL_SHARED_DIR) / "screens" / "desktop-1920x1080.png";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "the shared screenshot " << file << " is absent";
    auto read = readPictureFile(file.string());
    ASSERT_TRUE(read);
    const Bitmap& screen = std::get<Bitmap>(read.value());
    // A part of the screen with widgets, text and flat areas, small enough to count.
    Bitmap part = Bitmap::create(220, 160, PixelFormat::Bits24).value();
    part.copyRect({0, 0, 220, 160}, screen, {140, 230, 360, 390});
    std::mt19937 random(5);
    for (const int tolerance : {0, 8})
        for (const Point point : pointsOf(part, random)) {
            SCOPED_TRACE(testing::Message() << "tolerance " << tolerance << ", point " << point.x << ", " << point.y);
            EXPECT_EQ(smallestUniquePatch(part, point, tolerance), smallestByCounting(part, point, tolerance));
        }
}
