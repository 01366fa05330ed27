#pragma once
// The sixteen named colours of the list, and the sixteen squares of the colour box.

#include <array>

#include "base/tcolor.h"

namespace hexopal {

struct NamedColour {
    const char* name;
    TColor value;
};

inline constexpr std::array<NamedColour, 16> NamedColourTable{{
    {"clBlack", 0},
    {"clMaroon", 128},
    {"clGreen", 32768},
    {"clOlive", 32896},
    {"clNavy", 8388608},
    {"clPurple", 8388736},
    {"clTeal", 8421376},
    {"clGray", 8421504},
    {"clSilver", 12632256},
    {"clRed", 255},
    {"clLime", 65280},
    {"clYellow", 65535},
    {"clBlue", 16711680},
    {"clFuchsia", 16711935},
    {"clAqua", 16776960},
    {"clWhite", 16777215},
}};

inline constexpr int kInitialNamedColourRow = 8; // "clSilver"

// Square i of the colour box, left to right and top to bottom in rows of four.
// Silver comes before gray here, unlike in the list.
inline constexpr std::array<TColor, 16> ColourBoxColours{
    0,       128, 32768, 32896, 8388608,  8388736,  8421376,  12632256,
    8421504, 255, 65280, 65535, 16711680, 16711935, 16776960, 16777215,
};

} // namespace hexopal
