// The robustness figure of the strict test, found in one pass, against the plain
// evaluation of every point, and what it promises: the strict test at T passes at the
// picked point alone, at T + 1 somewhere else too.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "check/picture_check.h"
#include "check/strict_robustness.h"
#include "support/check_pictures.h"
#include "support/row_code_forms.h"

using namespace hexopal;
using namespace pixel_test_pictures;

namespace {

// The smallest strict distance over every point but the picked one, point by point.
int plainElsewhere(const Bitmap& b, const PointPattern& p)
{
    int least = kNeverMatches;
    for (std::int32_t y = 0; y < b.height(); ++y)
        for (std::int32_t x = 0; x < b.width(); ++x)
            if (Point{x, y} != p.point)
                least = std::min(least, strictDistanceAt(b, p, {x, y}));
    return least;
}

// The figure keeps its promise as the check counts it.
void expectUniqueExactlyUpTo(const Bitmap& b, PointPattern p, const StrictRobustness& r)
{
    const auto upTo = r.uniqueUpTo();
    if (!upTo)
        return;
    p.tolerance = *upTo;
    const TestMatches at = checkTest(b, p, TestForm::Strict);
    EXPECT_EQ(at.count(), 1) << "at tolerance " << *upTo;
    EXPECT_TRUE(at.passes(p.point));
    if (*upTo < kLargestTolerance) {
        p.tolerance = *upTo + 1;
        EXPECT_GT(checkTest(b, p, TestForm::Strict).count(), 1) << "at tolerance " << *upTo + 1;
    }
}

} // namespace

using StrictRobustnessForms = RowCodeForms;
HEXOPAL_FOR_EACH_ROW_CODE(StrictRobustnessForms);

TEST_P(StrictRobustnessForms, AgreesWithPlainEvaluationOnNoisyPicturesWithPlantedPatterns)
{
    // Widths that leave every remainder of the vector loops, picks near every edge so
    // that neighbours read -1, and copies of the picked neighbourhood with noise.
    std::mt19937 random(777);
    const Point sizes[] = {{1, 1}, {2, 7}, {9, 5}, {17, 12}, {33, 20}, {70, 9}, {131, 31}};
    for (const FormatCase& f : formatCases())
        for (const Point size : sizes)
            for (int step : {1, 2, 4, 6}) {
                const int noise = 1 + static_cast<int>(random() % 30);
                SCOPED_TRACE(std::string(f.name) + ", " + std::to_string(size.x) + "x" + std::to_string(size.y)
                             + ", step " + std::to_string(step) + ", noise " + std::to_string(noise));
                Bitmap b = randomPicture(f, size.x, size.y, 4, random);
                addNoise(b, noise, random);
                for (const Point picked : pickedPoints(size.x, size.y, step, random)) {
                    Bitmap planted = b;
                    for (const Point to : {Point{size.x - 1, 0}, Point{size.x / 3, size.y - 1}})
                        plantPattern(planted, picked, to, step);
                    const PointPattern clean = readPattern(planted, picked, planted.pixel(picked.x, picked.y), step);
                    addNoise(planted, noise, random);
                    // The picked point keeps its colours; its copies are off by up to the noise.
                    plantPattern(planted, picked, picked, step);
                    const StrictRobustness r = strictRobustness(planted, clean);
                    EXPECT_EQ(r.atPick, strictDistanceAt(planted, clean, picked));
                    ASSERT_EQ(r.elsewhere, plainElsewhere(planted, clean)) << "picked " << picked.x << ", " << picked.y;
                    expectUniqueExactlyUpTo(planted, clean, r);
                }
            }
}

TEST_P(StrictRobustnessForms, NoiseOfKnownSizeGivesTheFigureAtItsBoundary)
{
    // Black points at step 5 on white, copied once with one neighbour off by exactly
    // the noise in green: unique up to noise - 1, and the strict test at the noise
    // finds the copy. Every other point has white where black is wanted: 255 away.
    for (int noise : {1, 2, 16, 200, 255}) {
        SCOPED_TRACE("noise " + std::to_string(noise));
        Bitmap b = Bitmap::create(90, 40, PixelFormat::Bits24).value();
        b.fill({0, 0, 90, 40}, kWhite);
        const Point picked{20, 20}, copy{70, 33};
        for (const Point centre : {picked, copy}) {
            b.setPixel(centre.x, centre.y, 0);
            for (const Point at : stepNeighbours(centre, 5))
                b.setPixel(at.x, at.y, 0);
        }
        moveGreenBy(b, stepNeighbours(copy, 5)[4], noise);
        PointPattern p = readPattern(b, picked, 0, 5);
        const StrictRobustness r = strictRobustness(b, p);
        EXPECT_EQ(r.atPick, 0);
        EXPECT_EQ(r.elsewhere, noise);
        EXPECT_FALSE(r.exactCopyElsewhere());
        EXPECT_EQ(r.uniqueUpTo(), noise - 1);
        for (int t : {noise - 1, noise}) {
            p.tolerance = t;
            const TestMatches m = checkTest(b, p, TestForm::Strict);
            EXPECT_EQ(m.passes(copy), t == noise) << "tolerance " << t;
            if (t < noise) {
                EXPECT_EQ(m.count(), 1) << "tolerance " << t;
            }
        }
    }
}

TEST(StrictRobustness, ExactCopiesOutsideReadsAndLonePoints)
{
    // An exact copy elsewhere: no tolerance singles the point out.
    Bitmap b = Bitmap::create(30, 20, PixelFormat::Bits24).value();
    b.fill({0, 0, 30, 20}, 0x336699);
    b.setPixel(10, 10, 0x123456);
    b.setPixel(25, 5, 0x123456);
    PointPattern p = readPattern(b, {10, 10}, 0x123456, 2);
    StrictRobustness r = strictRobustness(b, p);
    EXPECT_TRUE(r.exactCopyElsewhere());
    EXPECT_EQ(r.uniqueUpTo(), std::nullopt);

    // A neighbour outside the picture (-1) matches only the outside: near the left edge
    // the test cannot pass anywhere but in the same column band.
    p = readPattern(b, {1, 10}, 0x336699, 2);
    r = strictRobustness(b, p);
    EXPECT_EQ(r.elsewhere, 0); // (1, y) for other y reads the same
    p.point = {1, 10};
    b.setPixel(1, 10, 0x000000);
    p.centre = 0x000000;
    r = strictRobustness(b, p);
    EXPECT_EQ(r.elsewhere, 0x99 - 0x00); // the nearest other point in column 1: blue 0x99 away
    EXPECT_EQ(r.uniqueUpTo(), 0x98);

    // A picture of one pixel: nothing else can match, unique at every tolerance.
    Bitmap one = Bitmap::create(1, 1, PixelFormat::Bits24).value();
    r = strictRobustness(one, readPattern(one, {0, 0}, one.pixel(0, 0), 3));
    EXPECT_EQ(r.elsewhere, kNeverMatches);
    EXPECT_EQ(r.uniqueUpTo(), kLargestTolerance);

    // A value that is neither a colour nor -1 matches nothing, not even the outside.
    p = readPattern(b, {15, 10}, 0x336699, 1);
    p.neighbours[3] = 0x7FFFFFFF;
    r = strictRobustness(b, p);
    EXPECT_EQ(r.atPick, kNeverMatches);
    EXPECT_EQ(r.elsewhere, kNeverMatches);
    EXPECT_EQ(r.uniqueUpTo(), std::nullopt);

    // An empty picture.
    EXPECT_EQ(strictRobustness(Bitmap(), p).elsewhere, kNeverMatches);
}
