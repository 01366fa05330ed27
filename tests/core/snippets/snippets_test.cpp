#include <gtest/gtest.h>

#include <algorithm>

#include "snippets/neighbourhood.h"
#include "snippets/snippets.h"

using namespace hexopal;

namespace {

const std::string kWorkedExample =
    " int cx=10,cy=20;\n"
    " TColor color=(TColor)255;\n"
    " TColor c1,c2,c3,c4,c5,c6,c7,c8;\n"
    " c1=(TColor)0;//[1] [2] [3]\n"
    " c2=(TColor)255;//[4] --- [5]\n"
    " c3=(TColor)65280;//[6] [7] [8]\n"
    " c4=(TColor)16711680;\n"
    " c5=(TColor)16777215;\n"
    " c6=(TColor)8421504;\n"
    " c7=(TColor)12632256;\n"
    " c8=(TColor)65535;\n"
    " int sz=6;//size\n"
    " if(c1==Image1->Canvas->Pixels[x-sz][y-sz] && c2==Image1->Canvas->Pixels[x][y-sz]\n"
    " || c3==Image1->Canvas->Pixels[x+sz][y-sz] && c4==Image1->Canvas->Pixels[x-sz][y]\n"
    " || c5==Image1->Canvas->Pixels[x+sz][y]    && c6==Image1->Canvas->Pixels[x-sz][y+sz]\n"
    " || c7==Image1->Canvas->Pixels[x][y+sz]    && c8==Image1->Canvas->Pixels[x+sz][y+sz])\n"
    " {\n"
    "  //Place code here...\n"
    " }\n";

PointTestInputs::Step stepOf(int size, std::array<TColor, 8> colours) { return {size, colours}; }

} // namespace

TEST(PointTestSnippet, WorkedExampleIs19LinesOf655Bytes)
{
    const std::string text = pointTestSnippet(
        {"10", "20", "255", stepOf(6, {0, 255, 65280, 16711680, 16777215, 8421504, 12632256, 65535})});
    EXPECT_EQ(text, kWorkedExample);
    EXPECT_EQ(text.size(), 655u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 19);
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(PointTestSnippet, ShortFormsAndTheWarningLine)
{
    struct Case {
        PointTestInputs in;
        std::string expected;
    };
    const Case cases[] = {
        {{"", "", "", std::nullopt},
         " //Warning: You are clicked an empty!\n int cx=0,cy=0;\n TColor color=(TColor)clBlack;\n"},
        {{"10", "20", "255", std::nullopt}, " int cx=10,cy=20;\n TColor color=(TColor)255;\n"},
        {{"0", "0", "-1", std::nullopt}, " int cx=0,cy=0;\n TColor color=(TColor)-1;\n"},
        // Readout texts are copied unchanged, never parsed or trimmed.
        {{" 7", "x", "0012", std::nullopt}, " int cx= 7,cy=x;\n TColor color=(TColor)0012;\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pointTestSnippet(c.in), c.expected);
    EXPECT_EQ(pointTestSnippet(cases[0].in).size(), 85u);
    EXPECT_EQ(pointTestSnippet(cases[1].in).size(), 45u);
}

TEST(PointTestSnippet, EveryStepSizeAndOutsideNeighbours)
{
    for (int sz = 1; sz <= 6; ++sz) {
        const std::string text = pointTestSnippet({"", "", "", stepOf(sz, {-1, -1, -1, -1, 5, -1, 6, 7})});
        EXPECT_EQ(text.rfind(" //Warning: You are clicked an empty!\n", 0), 0u);
        EXPECT_NE(text.find(" int sz=" + std::to_string(sz) + ";//size\n"), std::string::npos);
        EXPECT_NE(text.find(" c1=(TColor)-1;//[1] [2] [3]\n"), std::string::npos);
        EXPECT_NE(text.find(" c5=(TColor)5;\n c6=(TColor)-1;\n c7=(TColor)6;\n c8=(TColor)7;\n"), std::string::npos);
        EXPECT_EQ(text.back(), '\n');
    }
}

TEST(PointTestSnippet, NeighboursAreReadAroundThePickInOrder)
{
    const auto points = stepNeighbours({10, 20}, 6);
    const std::array<Point, 8> expected{{{4, 14}, {10, 14}, {16, 14}, {4, 20}, {16, 20}, {4, 26}, {10, 26}, {16, 26}}};
    EXPECT_EQ(points, expected);
}

TEST(CellSnippet, TwoLinesWithoutFinalLineFeed)
{
    EXPECT_EQ(cellSnippet("", "", ""), "TColor color=(TColor)0;\nint x=,y=;");
    EXPECT_EQ(cellSnippet("", "", "").size(), 34u);
    EXPECT_EQ(cellSnippet("16777215", "6", "16"), "TColor color=(TColor)16777215;\nint x=6,y=16;");
    EXPECT_EQ(cellSnippet("16777215", "6", "16").size(), 44u);
    EXPECT_EQ(cellSnippet("-1", "-4", "-4"), "TColor color=(TColor)-1;\nint x=-4,y=-4;");
}

TEST(NeighbourhoodRule, CellsAndPoints)
{
    EXPECT_EQ(cellIndex({9, 9}), 80);
    EXPECT_EQ(cellIndex({2, 1}), 9);
    for (int i = 0; i < kGridCells; ++i)
        EXPECT_EQ(cellIndex(cellAt(i)), i);
    EXPECT_EQ(cellPoint({100, 200}, {6, 1}), (Point{96, 201}));
    EXPECT_EQ(cellPoint({0, 0}, {1, 1}), (Point{-4, -4}));
}
