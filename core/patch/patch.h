#pragma once
// A patch test: a small rectangle of a picture cut around the picked point, found again
// wherever the same pixels appear (exactly, or within a tolerance on each of red, green
// and blue), or wherever normalised correlation scores it above a threshold, as
// pyautogui's confidence and OpenCV's matchTemplate(TM_CCOEFF_NORMED) do.
//
// A place where a patch matches is named by the point where the pick would be there:
// the patch's top-left pixel plus the picked point's offset in the patch. So the marks
// and the walk through them work as for pixel tests.

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "base/tcolor.h"
#include "check/fragments.h"
#include "image/bitmap.h"

namespace hexopal {

// Patches are squares of odd size around the point, clipped at the picture's edges.
inline constexpr int kSmallestPatchSize = 3;
inline constexpr int kLargestPatchSize = 65;

struct Patch {
    std::int32_t width = 0;
    std::int32_t height = 0;
    Point point; // the picked point, in the patch's own coordinates
    std::vector<TColor> pixels; // row by row, 0x00BBGGRR

    TColor at(std::int32_t x, std::int32_t y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool empty() const { return width == 0 || height == 0; }
    friend bool operator==(const Patch&, const Patch&) = default;
};

// The square of the given odd size centred on the point, clipped at the picture's
// edges; the point must lie in the picture.
Rect patchRect(const Bitmap& picture, Point point, int size);

// The rectangles of every size from 3 x 3 up to 65 x 65 around the point, smallest
// first, each once: in a picture smaller than a patch they stop growing.
std::vector<Rect> patchRects(const Bitmap& picture, Point point);

// The pixels of the rectangle (inside the picture), with the point's offset in it.
Patch cutPatch(const Bitmap& picture, const Rect& rect, Point point);

enum class PatchMatch : std::uint8_t {
    Exact, // every pixel equal
    Tolerant, // every channel of every pixel within the tolerance
    Correlation, // normalised correlation above the confidence
};

// "exact", "tolerant" or "correlation": the kind's name in test files and reports.
std::string_view patchMatchName(PatchMatch match);

struct PatchTest {
    Patch patch;
    PatchMatch match = PatchMatch::Exact;
    int tolerance = 0; // Tolerant: how far each channel may lie from the patch's
    double confidence = 0.0; // Correlation: a place matches where its score is above it
    Point point; // the picked point in the picture: where the test is meant to pass
    ScreenPlace place; // where the picture lay on the screen
    friend bool operator==(const PatchTest&, const PatchTest&) = default;
};

// The patch's top-left pixel when the pick is at `at`.
inline Point patchCorner(const Patch& patch, Point at) { return {at.x - patch.point.x, at.y - patch.point.y}; }

} // namespace hexopal
