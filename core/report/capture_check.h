#pragma once
// Checking test files against captures of the screen: every test against every
// capture, the captures read and checked on several threads at once.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "base/result.h"
#include "base/tcolor.h"
#include "image/bitmap.h"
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
    PixelTest test;
};

// How far the crops of a report reach past the farthest probe point of a test.
inline constexpr int kCropMargin = 6;

// A part of a capture cut out for a report, with its place in the capture.
struct CaptureCrop {
    Point centre; // the place it was cut around, in the capture's pixels
    Rect rect; // in the capture's pixels, inside it
    Bitmap pixels;
};

// One test checked against one capture.
struct CaptureCheck {
    std::string test;
    std::string capture;
    Expectation expectation = Expectation::Unique;
    // Why the capture could not be checked; nothing else is set then.
    std::optional<std::string> error;
    bool holds = false;

    TestForm form = TestForm::Strict;
    int step = 6;
    int tolerance = 0;
    Point place; // the test's place in the capture's pixels
    std::int32_t captureWidth = 0;
    std::int32_t captureHeight = 0;
    bool placeInside = false; // whether the capture holds the place
    std::int64_t count = 0; // the points where the test passes
    bool atPlace = false; // whether the place is one of them
    std::vector<Point> firstPlaces; // the first ones, in column order
    // The centre then c1 .. c8, as the test expects them and as read in the capture at
    // the place (-1 outside it), and the largest channel difference between the two.
    std::array<TColor, 9> expected{};
    std::array<TColor, 9> found{};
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
