#pragma once
// The status line text after a check of the copied test and the strict test.

#include <cstdint>
#include <optional>
#include <string>

#include "point_pattern.h"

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
};

// Whether the strict test fails to single out the picked point, so that the smallest
// unique step is worth finding.
inline bool strictNeedsUniqueStep(const TestCount& strict) { return !(strict.points == 1 && strict.atPick); }

// For example "Copied test (step 6): 57 points, not only the picked one. Strict test:
// 3 points, not only the picked one. Smallest step at which it passes only there: 2."
std::string checkSummary(const CheckFindings& findings);

} // namespace hexopal
