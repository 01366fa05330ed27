// The correlation scores held to TM_CCOEFF_NORMED written out as OpenCV documents it
// (each channel less its own mean, the sums taken over all three channels), in pixel
// formats OpenCV does not read and across the bands the scores are cut into; flat
// patches flagged; the smallest patch that stands clear of a near copy.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "patch/patch_correlation.h"
#include "support/check_pictures.h"

using namespace hexopal;
using pixel_test_pictures::formatCases;
using pixel_test_pictures::randomPicture;

namespace {

double channel(TColor c, int which) { return which == 0 ? redOf(c) : which == 1 ? greenOf(c) : blueOf(c); }

// The score of the patch with its top-left pixel at the corner, from the definition.
double scoreByDefinition(const Bitmap& picture, const Patch& patch, Point corner)
{
    const double n = static_cast<double>(patch.width) * patch.height;
    double cross = 0;
    double patchSquares = 0;
    double pictureSquares = 0;
    for (int c = 0; c < 3; ++c) {
        double patchMean = 0;
        double pictureMean = 0;
        for (std::int32_t y = 0; y < patch.height; ++y)
            for (std::int32_t x = 0; x < patch.width; ++x) {
                patchMean += channel(patch.at(x, y), c) / n;
                pictureMean += channel(picture.pixel(corner.x + x, corner.y + y), c) / n;
            }
        for (std::int32_t y = 0; y < patch.height; ++y)
            for (std::int32_t x = 0; x < patch.width; ++x) {
                const double t = channel(patch.at(x, y), c) - patchMean;
                const double i = channel(picture.pixel(corner.x + x, corner.y + y), c) - pictureMean;
                cross += t * i;
                patchSquares += t * t;
                pictureSquares += i * i;
            }
    }
    return cross / std::sqrt(patchSquares * pictureSquares);
}

} // namespace

TEST(PatchCorrelation, ScoresAreTheDefinitionsInEveryFormat)
{
    if (!correlationAvailable())
        GTEST_SKIP() << "this build has no correlation";
    std::mt19937 random(42);
    for (const auto& format : {formatCases()[2], formatCases()[4], formatCases()[5], formatCases()[7]}) {
        SCOPED_TRACE(format.name);
        const Bitmap picture = randomPicture(format, 37, 21, 12, random);
        const Patch patch = cutPatch(picture, {5, 3, 12, 8}, {8, 5});
        const auto scores = correlationScores(picture, patch);
        ASSERT_TRUE(scores);
        ASSERT_EQ(scores->width, 31);
        ASSERT_EQ(scores->height, 17);
        for (std::int32_t y = 0; y < scores->height; ++y)
            for (std::int32_t x = 0; x < scores->width; ++x)
                ASSERT_NEAR(scores->at(x, y), scoreByDefinition(picture, patch, {x, y}), 1e-4) << x << ", " << y;
        EXPECT_NEAR(scores->at(5, 3), 1.0, 1e-4);
    }
}

TEST(PatchCorrelation, BandsJoinWithoutASeam)
{
    if (!correlationAvailable())
        GTEST_SKIP() << "this build has no correlation";
    std::mt19937 random(11);
    const Bitmap picture = randomPicture(formatCases()[5], 24, 700, 64, random);
    const Patch patch = cutPatch(picture, {3, 300, 12, 309}, {7, 304});
    const auto scores = correlationScores(picture, patch);
    ASSERT_TRUE(scores);
    ASSERT_EQ(scores->height, 692);
    // Every row, so that whatever the bands' edges are, they are crossed.
    for (std::int32_t y = 0; y < scores->height; ++y)
        for (std::int32_t x = 0; x < scores->width; x += 5)
            ASSERT_NEAR(scores->at(x, y), scoreByDefinition(picture, patch, {x, y}), 1e-4) << x << ", " << y;
}

TEST(PatchCorrelation, FlatPatchesAreFlaggedNotScored)
{
    std::mt19937 random(1);
    Bitmap picture = randomPicture(formatCases()[5], 40, 40, 30, random);
    // Red and green vary, blue is the same everywhere in the patch.
    for (std::int32_t y = 10; y < 20; ++y)
        for (std::int32_t x = 10; x < 20; ++x)
            picture.setPixel(x, y, makeTColor(static_cast<std::uint8_t>(x * 9), static_cast<std::uint8_t>(y * 7), 50));
    const Patch patch = cutPatch(picture, {12, 12, 17, 17}, {14, 14});
    EXPECT_TRUE(isFlat(patch));
    EXPECT_FALSE(isFlat(cutPatch(picture, {8, 8, 17, 17}, {14, 14})));
    const auto fit = correlationFit(picture, {14, 14}, 5);
    ASSERT_TRUE(fit);
    EXPECT_TRUE(fit->flat);
    EXPECT_FALSE(fit->standsClear());
}

TEST(PatchCorrelation, PlacesOverlapByMoreThanHalf)
{
    Patch patch;
    patch.width = 10;
    patch.height = 6;
    struct Case {
        Point b;
        bool overlaps;
    };
    // Area 60: more than 30 shared pixels is one place.
    const Case cases[] = {{{0, 0}, true},   {{4, 0}, true},   {{5, 0}, false},  {{0, 2}, true},
                          {{0, 3}, false},  {{2, 1}, true},   {{-4, 0}, true},  {{3, 2}, false},
                          {{10, 0}, false}, {{-2, -2}, true}, {{-3, -2}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(overlapsByMoreThanHalf(patch, {0, 0}, c.b), c.overlaps) << c.b.x << ", " << c.b.y;
}

TEST(PatchCorrelation, TheSmallestClearPatchStandsClearOfANearCopy)
{
    if (!correlationAvailable())
        GTEST_SKIP() << "this build has no correlation";
    std::mt19937 random(8);
    Bitmap picture = randomPicture(formatCases()[5], 160, 120, 200, random);
    // A copy of the 9 x 9 around the point, brighter and with more contrast: correlation
    // cannot tell it from the original, so the patch must reach past it.
    const Point point{40, 40};
    for (std::int32_t y = -4; y <= 4; ++y)
        for (std::int32_t x = -4; x <= 4; ++x) {
            const TColor c = picture.pixel(point.x + x, point.y + y);
            const auto lift = [](std::uint8_t v) { return static_cast<std::uint8_t>(20 + v * 0.8); };
            picture.setPixel(110 + x, 80 + y, makeTColor(lift(redOf(c)), lift(greenOf(c)), lift(blueOf(c))));
        }
    const auto nine = correlationFit(picture, point, 9);
    ASSERT_TRUE(nine);
    EXPECT_NEAR(nine->bestElsewhere, 1.0, 1e-3);
    EXPECT_EQ(nine->bestElsewherePlace, (Point{110, 80}));
    EXPECT_FALSE(nine->standsClear());

    const auto search = smallestClearPatch(picture, point);
    ASSERT_TRUE(search);
    ASSERT_TRUE(search->clear);
    const CorrelationFit& fit = *search->clear;
    EXPECT_GT(fit.patch.width, 9);
    EXPECT_NEAR(fit.scoreAtPlace, 1.0, 1e-4);
    EXPECT_GE(fit.margin, kSmallestCorrelationMargin);
    EXPECT_GT(fit.confidence, fit.bestElsewhere);
    EXPECT_LT(fit.confidence, fit.scoreAtPlace);
    // The patch is found at its place alone at that confidence.
    const auto found = findCorrelated(picture, fit.patch, fit.confidence);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->passes(point));
    EXPECT_FALSE(found->passes({110, 80}));
}
