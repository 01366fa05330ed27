#pragma once
// What the last "Check test" found, for the marks over Image1 and for next and
// previous match. It belongs to the picture as it was checked: once the picture
// changes it no longer applies.

#include <cstdint>

#include "check/match_set.h"

struct CheckOverlay {
    std::uint64_t pictureRevision = 0;
    hexopal::TestMatches copied; // where the copy button's test passes
    hexopal::TestMatches strict; // where the strict test passes (always among those)
    // Said after "Match i of n at X, Y" for a test other than a pixel test's, whose
    // places are in both sets; null for a pixel test.
    const char* walkNote = nullptr;
};
