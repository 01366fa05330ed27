#include <gtest/gtest.h>

#include "snippets/colour_text.h"

using namespace hexopal;

TEST(ColourText, HexIsRedGreenBlueInUpperCase)
{
    const std::pair<TColor, const char*> cases[] = {
        {0, "#000000"},        {255, "#FF0000"}, {0xFF0000, "#0000FF"}, {0x33241D, "#1D2433"}, {0xFFFFFF, "#FFFFFF"},
        {0x0A0B0C, "#0C0B0A"}, {-1, "-1"}};
    for (auto [colour, text] : cases)
        EXPECT_EQ(hexColourText(colour), text) << colour;
}

TEST(ColourText, PointAndColourAndLiveReadout)
{
    EXPECT_EQ(pointColourText({133, 145}, 3351581), "133, 145, #1D2433");
    EXPECT_EQ(pointColourText({0, 0}, 0), "0, 0, #000000");
    EXPECT_EQ(liveReadoutText({133, 145}, 3351581), "X: 133  Y: 145  TColor: 3351581  #1D2433");
    EXPECT_EQ(liveReadoutText({1023, 767}, 16777215), "X: 1023  Y: 767  TColor: 16777215  #FFFFFF");
    // A picture from elsewhere on the screen adds the screen point; one from the
    // screen's corner has the same numbers twice and shows them once.
    EXPECT_EQ(liveReadoutText({3, 4}, 255, Point{1920, 100}), "X: 3  Y: 4  Screen: 1923, 104  TColor: 255  #FF0000");
    EXPECT_EQ(liveReadoutText({3, 4}, 255, Point{0, 0}), "X: 3  Y: 4  TColor: 255  #FF0000");
}
