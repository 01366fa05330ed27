#pragma once
// The status line text after a check of the copied test and the strict test.

#include <cstdint>
#include <optional>
#include <string>

#include "check/point_pattern.h"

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

// For example "Copied test (step 6): 57 points; strict test (step 6): 3 points.
// Smallest unique step: 2." A count of 1 adds ", only the picked one", a count without
// the picked point ", not the picked one". The smallest unique step is the smallest at
// which the strict test passes at the picked point alone.
std::string checkSummary(const CheckFindings& findings);

} // namespace hexopal
