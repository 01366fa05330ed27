#pragma once
// The status line text after a check of the copied test and the strict test.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "check/point_pattern.h"
#include "check/strict_robustness.h"

namespace hexopal {

struct TestCount {
    std::int64_t points = 0; // where the test passes
    bool atPick = false; // whether the picked point is one of them
};

struct CheckFindings {
    TestForm copiedForm = TestForm::PointOnly; // PointOnly or CopiedIf
    int step = 6;
    TestCount copied;
    TestCount strict;
    // Asked only when the strict test passes at more than the picked point.
    std::optional<int> uniqueStep;
    int tolerance = 0; // of the strict test
    std::optional<StrictRobustness> robustness{};
};

// Whether the strict test fails to single out the picked point, so that the smallest
// unique step is worth finding.
inline bool strictNeedsUniqueStep(const TestCount& strict) { return !(strict.points == 1 && strict.atPick); }

// For example "Copied test (step 6): 57 points; strict test (step 6): 3 points.
// Smallest unique step: 2." A count of 1 adds ", only the picked one", a count without
// the picked point ", not the picked one". The smallest unique step is the smallest at
// which the strict test passes at the picked point alone. A tolerance shows as
// "(step 6, tolerance 16)"; the robustness figure, when given, follows as a sentence of
// its own: "unique up to tolerance T", or that an exact copy exists elsewhere.
std::string checkSummary(const CheckFindings& findings);

// What the strict test of the picked point found in another picture.
struct SecondCaptureFindings {
    std::string source; // the picture's file name, or the clipboard's picture
    int step = 6;
    int tolerance = 0;
    TestCount strict;
    std::vector<Point> firstPlaces; // the first few, in column order
};

// For example "Against shot.bmp: strict test (step 6, tolerance 8) passes at 3 points, the
// picked one among them: (10, 20), (40, 20) and 1 more." or "... passes nowhere."
std::string secondCaptureSummary(const SecondCaptureFindings& findings);

// The strict test's "(step 6)" or "(step 6, tolerance 16)".
std::string strictTestLabel(int step, int tolerance);

} // namespace hexopal
