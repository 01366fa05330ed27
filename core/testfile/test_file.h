#pragma once
// Test files: a pixel test or a patch test saved as versioned JSON
// (docs/test-file.schema.json), so that a check can run where the automation runs, away
// from the window.
//
// A file names its format, its version and its kind of test; this program reads
// version 1 and the kinds "pixel" and "patch", and refuses any other version or kind
// rather than guessing at it. Colours are "#RRGGBB" text, null for a point outside the
// picture; a patch's pixels are a line of "RRGGBB" groups for each row.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "base/geometry.h"
#include "base/result.h"
#include "base/tcolor.h"
#include "check/fragments.h"
#include "check/point_pattern.h"
#include "image/bitmap.h"
#include "patch/patch.h"

namespace hexopal {

inline constexpr std::string_view kTestFileFormat = "hexopal-test";
inline constexpr int kTestFileFormatVersion = 1;
// A pixel test's file is a few hundred bytes, the largest patch test's about 30 KB;
// anything past this is not a test file.
inline constexpr std::size_t kMaxTestFileBytes = 1 << 20;

// A pixel test as a file holds it: the nine colours, step and tolerance, the form that
// is checked, and where the picture it was picked in lay on the screen.
struct PixelTest {
    PointPattern pattern;
    TestForm form = TestForm::Strict;
    ScreenPlace place; // the picture's top-left pixel on the screen, and its size
    friend bool operator==(const PixelTest&, const PixelTest&);
};

// The test of a pick as the window holds it: the neighbours read from the picture at
// the step, the picked colour and tolerance, the form, and the picture's place on the
// screen (none for a picture that was not grabbed, taken at (0, 0)).
PixelTest pixelTestOfPick(const Bitmap& picture, Point point, TColor centre, int step, int tolerance, TestForm form,
                          std::optional<Point> screenOrigin);

// A test file holds one test of either kind.
using SavedTest = std::variant<PixelTest, PatchTest>;

// The point where the test was picked, in screen coordinates: its place.
Point screenPoint(const PixelTest& test);
Point screenPoint(const PatchTest& test);

// The file's text: JSON with two spaces of indent and a final line feed.
std::string testFileText(const PixelTest& test);
std::string testFileText(const PatchTest& test);
std::string testFileText(const SavedTest& test);

// Reads a test of either kind from a file's bytes; the name goes into every message.
// Refuses damaged or truncated JSON (with the line and column), JSON that is not a test
// file, another version or kind, fields that are missing, of the wrong type or out of
// range, and a damaged patch, each with its own ErrorKind.
Result<SavedTest> parseSavedTest(std::span<const std::uint8_t> bytes, std::string_view fileName);

// The file read whole, then parsed.
Result<SavedTest> readSavedTest(const std::string& fileName);

// The same for a file that must hold a pixel test: a patch test is refused too.
Result<PixelTest> parseTestFile(std::span<const std::uint8_t> bytes, std::string_view fileName);
Result<PixelTest> readTestFile(const std::string& fileName);

// Writes the file; an old one is replaced only when the whole new one is written.
Status writeTestFile(const std::string& fileName, const SavedTest& test);

// "point-only", "copied-if" or "strict": a form's name in the file.
std::string_view testFormName(TestForm form);

} // namespace hexopal
