#pragma once
// Checking test files against captures of the screen: every test, pixel or patch,
// against every capture, the captures read and checked on several threads at once.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "base/result.h"
#include "base/tcolor.h"
#include "check/match_set.h"
#include "image/bitmap.h"
#include "patch/patch.h"
#include "testfile/test_file.h"

namespace hexopal {

// What a check expects of a test in a capture.
enum class Expectation {
    Unique, // passes at its place and nowhere else
    Present, // passes at its place, elsewhere too or not
    Absent, // passes nowhere
};

// "unique", "present" or "absent".
const char* expectationName(Expectation expectation);
std::optional<Expectation> expectationOfName(std::string_view name);

struct NamedTest {
    std::string name; // the file's name as given
    SavedTest test;
};

// How far the crops of a report reach past the farthest probe point of a test.
inline constexpr int kCropMargin = 6;

// A part of a capture cut out for a report, with its place in the capture.
struct CaptureCrop {
    Point centre; // the place it was cut around, in the capture's pixels
    Rect rect; // in the capture's pixels, inside it
    Bitmap pixels;
};

// What a check of a patch test finds beyond what every check finds.
struct PatchFindings {
    PatchMatch match = PatchMatch::Exact;
    std::int32_t width = 0;
    std::int32_t height = 0;
    Point point; // the picked point in the patch
    int tolerance = 0; // Tolerant
    double confidence = 0.0; // Correlation
    // The places where it passes that lie apart from the place: for correlation those
    // that overlap the patch at the place by no more than half, for the others every
    // place but the place itself.
    std::int64_t apart = 0;
    // Correlation: the score at the place (none when the patch there reaches outside
    // the capture), and the best score at a place apart from it, as a pick point (none
    // when no place lies apart).
    std::optional<double> scoreAtPlace;
    std::optional<double> bestElsewhere;
    Point bestElsewherePlace;
    // The patch's pixels against the capture's at the place.
    std::int64_t differingPixels = 0;

    Bitmap pixels; // the patch as a picture, for the HTML report
};

// One test checked against one capture.
struct CaptureCheck {
    std::string test;
    std::string capture;
    Expectation expectation = Expectation::Unique;
    // Why the capture could not be checked; nothing else is set then.
    std::optional<std::string> error;
    bool holds = false;

    // A pixel test's form, step and tolerance.
    TestForm form = TestForm::Strict;
    int step = 6;
    int tolerance = 0;
    // Set for a patch test, which has no form or step.
    std::optional<PatchFindings> patch;

    Point place; // the test's place in the capture's pixels
    std::int32_t captureWidth = 0;
    std::int32_t captureHeight = 0;
    bool placeInside = false; // whether the capture holds the place (a patch test: its patch there)
    std::int64_t count = 0; // the points where the test passes
    bool atPlace = false; // whether the place is one of them
    std::vector<Point> firstPlaces; // the first ones, in column order
    // A pixel test: the centre then c1 .. c8, as the test expects them and as read in
    // the capture at the place (-1 outside it).
    std::array<TColor, 9> expected{};
    std::array<TColor, 9> found{};
    // The largest channel difference between the expected pixels and the capture's at
    // the place.
    int largestDifference = 0;

    // Kept for the HTML report: the capture around the place, and around the first few
    // other places where the test passes.
    std::optional<CaptureCrop> aroundPlace;
    std::vector<CaptureCrop> aroundOthers;
};

struct CheckOptions {
    Expectation expectation = Expectation::Unique;
    // The screen point of every capture's top-left pixel; a capture of the whole screen
    // lies at (0, 0), so the test's place there is its screen point.
    Point captureOrigin;
    unsigned threads = 1;
    bool keepCrops = false; // for the HTML report
    std::size_t placesListed = 5; // how many of the places are kept in firstPlaces
};

// The pictures to check: each path that is a folder gives its BMP and PNG files in
// name order (not those of its subfolders); any other path is taken as a picture.
// A folder that cannot be read, or holds no picture, is an error of its own.
struct CaptureList {
    std::vector<std::string> files;
    std::vector<std::string> errors;
};
CaptureList capturesOf(const std::vector<std::string>& paths);

// How far the crops of a report reach from the place: past the farthest probe point of
// a pixel test, or the patch's farthest pixel, by kCropMargin.
int cropReach(const CaptureCheck& check);

// A crop of the capture around a point, as far as the capture reaches.
std::optional<CaptureCrop> cropAround(const Bitmap& capture, Point centre, int reach);

// Keeps the crops of the capture around the place and the first other places where
// the test passes, for the HTML report.
void cutCrops(CaptureCheck& check, const Bitmap& capture, const TestMatches& matches);

// Whether the check holds as expected, from its places: count, atPlace and, for a
// patch test, apart.
bool holdsAsExpected(const CaptureCheck& check);

// One test against a capture that is read already.
CaptureCheck checkCapture(const NamedTest& test, const Bitmap& capture, const std::string& captureName,
                          const CheckOptions& options);

// A capture as the command line reads it: a BMP or PNG file. Icons and metafiles are
// refused: drawing them needs the window's drawing libraries.
Result<Bitmap> readCapture(const std::string& fileName);

// Every test against every capture file, test by test, each capture read once. A
// capture that cannot be read gives an error check for each test.
std::vector<CaptureCheck> checkCaptures(const std::vector<NamedTest>& tests, const std::vector<std::string>& captures,
                                        const CheckOptions& options);

} // namespace hexopal
