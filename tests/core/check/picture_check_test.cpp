#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "check/check_summary.h"
#include "check/picture_check.h"
#include "check/row_masks.h"
#include "support/check_pictures.h"
#include "support/row_code_forms.h"

using namespace hexopal;
using namespace pixel_test_pictures;

namespace {

constexpr TColor kRedColour = 0x0000FF;

constexpr TestForm kForms[] = {TestForm::PointOnly, TestForm::CopiedIf, TestForm::Strict};

const char* formName(TestForm form)
{
    switch (form) {
    case TestForm::PointOnly:
        return "point only";
    case TestForm::CopiedIf:
        return "copied if";
    case TestForm::Strict:
        return "strict";
    }
    return "?";
}

// The whole-picture check agrees with the plain evaluation at every point.
void expectSameAsPlainEvaluation(const Bitmap& b, const PointPattern& p, TestForm form)
{
    const TestMatches m = checkTest(b, p, form);
    std::int64_t count = 0;
    for (std::int32_t y = 0; y < b.height(); ++y)
        for (std::int32_t x = 0; x < b.width(); ++x) {
            const bool expected = passesAt(b, p, form, {x, y});
            count += expected;
            ASSERT_EQ(m.passes({x, y}), expected) << formName(form) << " at (" << x << ", " << y << ")";
        }
    EXPECT_EQ(m.count(), count) << formName(form);
}

} // namespace

using CheckTestForms = RowCodeForms;
HEXOPAL_FOR_EACH_ROW_CODE(CheckTestForms);

TEST_P(CheckTestForms, AgreesWithPlainEvaluationOnRandomPicturesWithPlantedPatterns)
{
    std::mt19937 random(151515);
    const Point sizes[] = {{1, 1}, {5, 3}, {13, 17}, {64, 9}, {65, 40}, {131, 70}};
    for (const FormatCase& f : formatCases())
        for (const Point size : sizes)
            for (int step = kSmallestStep; step <= kLargestStep; ++step) {
                SCOPED_TRACE(std::string(f.name) + ", " + std::to_string(size.x) + "x" + std::to_string(size.y)
                             + ", step " + std::to_string(step));
                Bitmap b = randomPicture(f, size.x, size.y, 3, random);
                for (const Point picked : pickedPoints(size.x, size.y, step, random)) {
                    // The picked neighbourhood planted at the corners and elsewhere, so
                    // that the strict test passes at more than one point, also at edges.
                    for (const Point to : {Point{0, 0}, Point{size.x - 1, size.y - 1}, Point{size.x / 2, 1},
                                           Point{size.x - 2, size.y / 2}})
                        plantPattern(b, picked, to, step);
                    const PointPattern p = readPattern(b, picked, b.pixel(picked.x, picked.y), step);
                    for (TestForm form : kForms)
                        expectSameAsPlainEvaluation(b, p, form);
                    if (HasFatalFailure())
                        return;
                }
            }
}

TEST_P(CheckTestForms, TolerantStrictTestAgreesWithPlainEvaluationAtTheNoiseBoundaries)
{
    // The picked neighbourhood planted at the corners and elsewhere, then every pixel
    // moved by up to the noise in each channel: the tolerances just under, at and just
    // over the noise decide whether the copies still pass.
    std::mt19937 random(2323);
    const Point sizes[] = {{1, 1}, {6, 4}, {13, 17}, {65, 40}, {131, 23}};
    for (const FormatCase& f : formatCases())
        for (const Point size : sizes)
            for (int step : {1, 3, 6}) {
                const int noise = 1 + static_cast<int>(random() % 40);
                SCOPED_TRACE(std::string(f.name) + ", " + std::to_string(size.x) + "x" + std::to_string(size.y)
                             + ", step " + std::to_string(step) + ", noise " + std::to_string(noise));
                Bitmap b = randomPicture(f, size.x, size.y, 3, random);
                for (const Point picked : pickedPoints(size.x, size.y, step, random)) {
                    for (const Point to : {Point{0, 0}, Point{size.x - 1, size.y - 1}, Point{size.x / 2, 1},
                                           Point{size.x - 2, size.y / 2}})
                        plantPattern(b, picked, to, step);
                    PointPattern p = readPattern(b, picked, b.pixel(picked.x, picked.y), step);
                    Bitmap noisy = b;
                    addNoise(noisy, noise, random);
                    for (int t : {noise - 1, noise, noise + 1, kLargestTolerance}) {
                        SCOPED_TRACE("tolerance " + std::to_string(t));
                        p.tolerance = t;
                        expectSameAsPlainEvaluation(noisy, p, TestForm::Strict);
                        // The other forms stay exact whatever the tolerance.
                        expectSameAsPlainEvaluation(noisy, p, TestForm::CopiedIf);
                    }
                    if (HasFatalFailure())
                        return;
                }
            }
}

TEST_P(CheckTestForms, NearBitsAgreeWithPortableOnesAtTheEndsOfEachChannel)
{
    // Values and keys at 0 and 255 in each byte, where a difference taken one way only
    // would saturate, and the outside value, which is near no colour.
    std::mt19937 random(41);
    const std::uint32_t ends[] = {0x00, 0x01, 0x10, 0x7F, 0x80, 0xEF, 0xFE, 0xFF};
    const auto anyEnds = [&] { return ends[random() % 8] | ends[random() % 8] << 8 | ends[random() % 8] << 16; };
    std::vector<std::uint32_t> values(256);
    for (auto& v : values)
        v = anyEnds();
    values[7] = kPadValue;
    values[200] = 0;
    std::vector<std::uint64_t> fast(4), portable(4);
    for (int i = 0; i < 40; ++i) {
        const std::uint32_t key = i == 0 ? kPadValue : anyEnds();
        for (int t : {0, 1, 15, 16, 127, 128, 254, 255}) {
            nearBits(values.data(), values.size(), key, t, fast.data());
            nearBitsPortable(values.data(), values.size(), key, t, portable.data());
            ASSERT_EQ(fast, portable) << std::hex << key << std::dec << " within " << t;
            if (t == 0) { // the same bits as the exact comparison
                equalBitsPortable(values.data(), values.size(), key, portable.data());
                ASSERT_EQ(fast, portable) << std::hex << key;
            }
        }
    }
    // Every colour is within 255 of every other, never of the outside value.
    nearBits(values.data(), values.size(), 0x000000, 255, fast.data());
    EXPECT_EQ(fast[0], ~std::uint64_t{0} & ~(std::uint64_t{1} << 7));
}

TEST(CheckTest, ColoursOutsideThePictureOrNotPickedAgree)
{
    // A pattern expecting -1 inside, or a colour no pixel has, or a colour that is no
    // colour at all, still agrees point by point.
    std::mt19937 random(7);
    for (const FormatCase& f : formatCases()) {
        SCOPED_TRACE(f.name);
        const Bitmap b = randomPicture(f, 70, 20, 2, random);
        PointPattern p = readPattern(b, {1, 1}, b.pixel(1, 1), 3);
        p.neighbours[7] = kNoColour;
        p.neighbours[1] = 0x7FFFFFFF;
        for (TestForm form : kForms)
            expectSameAsPlainEvaluation(b, p, form);
        p.centre = kNoColour;
        for (TestForm form : kForms)
            expectSameAsPlainEvaluation(b, p, form);
        // Within any tolerance, -1 still matches only the outside and no colour the outside.
        p.tolerance = kLargestTolerance;
        expectSameAsPlainEvaluation(b, p, TestForm::Strict);
        p.centre = b.pixel(1, 1);
        expectSameAsPlainEvaluation(b, p, TestForm::Strict);
    }
}

TEST(CheckTest, UniformPicturePassesEverywhereButWhereNeighboursFallOutside)
{
    const TColor grey = 0x808080;
    for (const FormatCase& f : formatCases()) {
        if (isPaletteFormat(f.format))
            continue; // the random palette may lack grey; the other formats cover it
        SCOPED_TRACE(f.name);
        Bitmap b = Bitmap::create(100, 60, f.format, {}, f.masks).value();
        b.fill({0, 0, 100, 60}, grey);
        const TColor stored = b.pixel(0, 0);
        for (int step = kSmallestStep; step <= kLargestStep; ++step) {
            const PointPattern p = readPattern(b, {50, 30}, stored, step);
            EXPECT_EQ(checkTest(b, p, TestForm::PointOnly).count(), 100 * 60);
            // The copied if needs one pair inside: only the step x step corners at the
            // bottom left and top right have a neighbour outside in every pair.
            EXPECT_EQ(checkTest(b, p, TestForm::CopiedIf).count(), 100 * 60 - 2 * step * step);
            // The strict test wants all eight neighbours inside the picture.
            EXPECT_EQ(checkTest(b, p, TestForm::Strict).count(), (100 - 2 * step) * (60 - 2 * step));
            for (TestForm form : kForms)
                expectSameAsPlainEvaluation(b, p, form);
        }
    }
}

TEST(CheckTest, EmptyPictureHasNoMatches)
{
    const Bitmap empty;
    const TestMatches m = checkTest(empty, {}, TestForm::Strict);
    EXPECT_EQ(m.count(), 0);
    EXPECT_FALSE(m.first());
    EXPECT_FALSE(m.next({0, 0}));
}

TEST(CheckTest, FastRowBitsAgreeWithPortableOnes)
{
    std::mt19937 random(99);
    std::vector<std::uint32_t> values(256);
    for (auto& v : values)
        v = random() % 4;
    values[255] = kPadValue;
    std::vector<std::uint64_t> fast(4), portable(4);
    for (std::uint32_t key : {0u, 1u, 3u, 7u, kPadValue}) {
        equalBits(values.data(), values.size(), key, fast.data());
        equalBitsPortable(values.data(), values.size(), key, portable.data());
        EXPECT_EQ(fast, portable) << key;
    }
}

TEST(TestMatchesOrder, NextAndPreviousWalkColumnByColumnAndGoRound)
{
    std::mt19937 random(3);
    const Bitmap b = randomPicture(formatCases()[5], 150, 40, 2, random);
    const PointPattern p = readPattern(b, {0, 0}, b.pixel(0, 0), 1);
    const TestMatches m = checkTest(b, p, TestForm::PointOnly);
    std::vector<Point> order; // column by column, each column top to bottom
    for (std::int32_t x = 0; x < b.width(); ++x)
        for (std::int32_t y = 0; y < b.height(); ++y)
            if (m.passes({x, y}))
                order.push_back({x, y});
    ASSERT_GT(order.size(), 2u);
    EXPECT_EQ(m.first(), order.front());
    EXPECT_EQ(m.last(), order.back());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(m.next(order[i]), order[(i + 1) % order.size()]);
        EXPECT_EQ(m.previous(order[i]), order[(i + order.size() - 1) % order.size()]);
        EXPECT_EQ(m.rank(order[i]), static_cast<std::int64_t>(i));
    }
    // From points that do not pass, and from outside the picture.
    EXPECT_EQ(m.next({-5, 3}), order.front());
    EXPECT_EQ(m.previous({500, 3}), order.back());
    EXPECT_EQ(m.next({149, 39}), order.front());
}

TEST(SmallestUniqueStep, FindsTheFirstStepThatSinglesOutThePoint)
{
    // Stripes of two colours, the same at every step, and one black point: only the
    // black point's own colour makes the strict test unique. Then a copy of its
    // step-1 neighbourhood elsewhere, so step 1 no longer singles it out, but step 2
    // does (the copy's step-2 neighbours differ).
    Bitmap b = Bitmap::create(40, 30, PixelFormat::Bits24).value();
    for (std::int32_t y = 0; y < 30; ++y)
        for (std::int32_t x = 0; x < 40; ++x)
            b.setPixel(x, y, (x + y) % 2 ? 0xFFFFFF : 0x0000FF);
    b.setPixel(20, 15, 0);
    EXPECT_EQ(smallestUniqueStep(b, {20, 15}, 0), 1);
    b.setPixel(8, 9, 0); // same parity as (20, 15), so its step-1 neighbours match
    b.setPixel(6, 9, 0x00FF00); // but one of its step-2 neighbours differs
    EXPECT_EQ(smallestUniqueStep(b, {20, 15}, 0), 2);
    // A uniform picture never singles a point out.
    Bitmap uniform = Bitmap::create(40, 30, PixelFormat::Bits24).value();
    EXPECT_EQ(smallestUniqueStep(uniform, {20, 15}, 0), std::nullopt);
}

TEST(CheckSummary, SaysHowManyPointsPassAndWhetherThePickedOneIsAlone)
{
    const struct {
        CheckFindings findings;
        const char* text;
    } cases[] = {
        {{TestForm::CopiedIf, 6, {73482, true}, {5, true}, std::nullopt},
         "Copied test (step 6): 73482 points; strict test (step 6): 5 points. No unique step from 1 to 6."},
        {{TestForm::PointOnly, 2, {1, true}, {1, true}, std::nullopt},
         "Copied test (colour only): 1 point, only the picked one; strict test (step 2): 1 point, only the picked "
         "one."},
        // The picture changed since the pick: the tests no longer pass there.
        {{TestForm::CopiedIf, 3, {4, false}, {0, false}, 2},
         "Copied test (step 3): 4 points, not the picked one; strict test (step 3): 0 points, not the picked one. "
         "Smallest unique step: 2."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkSummary(c.findings), c.text);
}

TEST(CheckSummary, SaysTheToleranceAndHowRobustTheStrictTestIs)
{
    CheckFindings f{TestForm::CopiedIf, 6, {57, true}, {1, true}, std::nullopt};
    const std::string counts = "Copied test (step 6): 57 points; strict test (step 6): 1 point, only the picked one.";
    const struct {
        int tolerance;
        std::optional<StrictRobustness> robustness;
        std::string text;
    } cases[] = {
        {0, std::nullopt, counts},
        {0, StrictRobustness{0, 13}, counts + " Robustness: unique up to tolerance 12."},
        {0, StrictRobustness{0, 0}, counts + " Robustness: an exact copy exists elsewhere."},
        // Nothing else can ever match: unique at every tolerance.
        {0, StrictRobustness{0, kNeverMatches}, counts + " Robustness: unique up to tolerance 255."},
        {16, StrictRobustness{0, 40},
         "Copied test (step 6): 57 points; strict test (step 6, tolerance 16): 1 point, only the picked one. "
         "Robustness: unique up to tolerance 39."},
        // The picked point itself has moved away from the test.
        {0, StrictRobustness{9, 9},
         counts + " Robustness: another point is at least as near to the test as the picked one, at any tolerance."},
    };
    for (const auto& c : cases) {
        f.tolerance = c.tolerance;
        f.robustness = c.robustness;
        EXPECT_EQ(checkSummary(f), c.text);
    }
}

TEST(SecondCaptureSummary, SaysHowManyPointsPassWhetherThePickedOneAndTheFirstPlaces)
{
    const struct {
        SecondCaptureFindings findings;
        const char* text;
    } cases[] = {
        {{"shot.bmp", 6, 0, {0, false}, {}}, "Against shot.bmp: strict test (step 6) passes nowhere."},
        {{"the clipboard's picture", 2, 16, {1, true}, {{20, 20}}},
         "Against the clipboard's picture: strict test (step 2, tolerance 16) passes at 1 point, the picked one "
         "among them: (20, 20)."},
        {{"b.bmp", 3, 0, {7, false}, {{1, 2}, {1, 9}, {4, 0}, {5, 5}, {8, 1}}},
         "Against b.bmp: strict test (step 3) passes at 7 points, not at the picked one: (1, 2), (1, 9), (4, 0), "
         "(5, 5), (8, 1) and 2 more."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(secondCaptureSummary(c.findings), c.text);
}

TEST(TestMatchesOrder, FirstPointsComeInColumnOrderAndStopAtTheCount)
{
    Bitmap b = Bitmap::create(10, 10, PixelFormat::Bits24).value();
    for (const Point p : {Point{7, 1}, Point{2, 8}, Point{2, 3}})
        b.setPixel(p.x, p.y, kRedColour);
    const TestMatches m = checkTest(b, readPattern(b, {2, 3}, kRedColour, 1), TestForm::PointOnly);
    EXPECT_EQ(m.firstPoints(5), (std::vector<Point>{{2, 3}, {2, 8}, {7, 1}}));
    EXPECT_EQ(m.firstPoints(2), (std::vector<Point>{{2, 3}, {2, 8}}));
    EXPECT_TRUE(TestMatches(4, 4).firstPoints(5).empty());
}
