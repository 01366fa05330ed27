// The strict test as the user gets it: exact texts, and the generated code run as
// written (C++ with g++ against a canvas of the test's own, Python with Pillow on the
// saved picture), each agreeing with the plain evaluation point by point.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "base/decimal.h"
#include "check/fragments.h"
#include "formats/bmp_codec.h"
#include "snippets/snippets.h"
#include "support/check_pictures.h"
#include "support/temp_folder.h"

using namespace hexopal;
using namespace pixel_test_pictures;

namespace {

// The worked example's point: (10, 20) of colour 255 at step 6.
const PointPattern kExample{{10, 20}, 6, 255, {0, 255, 65280, 16711680, 16777215, 8421504, 12632256, -1}};

std::string readText(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

#ifdef _WIN32
constexpr const char* kNoShell = "the generated code is run through a POSIX shell, which Windows does not have";
#endif

// Runs a shell command and gives its standard output; nullopt when it fails.
std::optional<std::string> run(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return std::nullopt;
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    return pclose(pipe) == 0 ? std::optional(out) : std::nullopt;
}

// "1" or "0" for every point of the picture, row by row: where the strict test passes.
std::string plainResults(const Bitmap& b, const PointPattern& p)
{
    std::string s;
    for (std::int32_t y = 0; y < b.height(); ++y)
        for (std::int32_t x = 0; x < b.width(); ++x)
            s += passesAt(b, p, TestForm::Strict, {x, y}) ? '1' : '0';
    return s;
}

// A small picture with the neighbourhood of `picked` planted at two more places, one at
// an edge, and a point where all but one neighbour match.
struct Scene {
    Bitmap bitmap;
    PointPattern pattern;
};

Scene makeScene(const FormatCase& f, Point picked, int step, unsigned seed)
{
    std::mt19937 random(seed);
    Bitmap b = randomPicture(f, 24, 20, 3, random);
    plantPattern(b, picked, {20, 15}, step);
    plantPattern(b, picked, {0, 19}, step);
    plantPattern(b, picked, {5, 5}, step);
    // (5, 5) differs from the picked point in its last neighbour only.
    const Point last = stepNeighbours({5, 5}, step)[7];
    b.setPixel(last.x, last.y, b.pixel(last.x, last.y) ^ 0x010101);
    const PointPattern p = readPattern(b, picked, b.pixel(picked.x, picked.y), step);
    return {std::move(b), p};
}

} // namespace

TEST(StrictCppFragment, KeepsTheCopyButtonsDeclarationsAndTestsAllNinePoints)
{
    const std::string text = strictCppFragment(kExample);
    const std::string copied = pointTestSnippet({"10", "20", "255", PointTestInputs::Step{6, kExample.neighbours}});
    EXPECT_EQ(text.substr(0, copied.find(" if(")), copied.substr(0, copied.find(" if(")));
    EXPECT_EQ(text.substr(copied.find(" if(")),
              " int x=cx,y=cy;\n"
              " if(color==Image1->Canvas->Pixels[x][y]\n"
              " && c1==Image1->Canvas->Pixels[x-sz][y-sz] && c2==Image1->Canvas->Pixels[x][y-sz]\n"
              " && c3==Image1->Canvas->Pixels[x+sz][y-sz] && c4==Image1->Canvas->Pixels[x-sz][y]\n"
              " && c5==Image1->Canvas->Pixels[x+sz][y]    && c6==Image1->Canvas->Pixels[x-sz][y+sz]\n"
              " && c7==Image1->Canvas->Pixels[x][y+sz]    && c8==Image1->Canvas->Pixels[x+sz][y+sz])\n"
              " {\n"
              "  //Place code here...\n"
              " }\n");
}

TEST(StrictCppFragment, CompilesAsWrittenAndPassesWhereThePlainEvaluationDoes)
{
#ifdef _WIN32
    GTEST_SKIP() << kNoShell;
#endif
    if (!run("command -v g++ >/dev/null 2>&1"))
        GTEST_SKIP() << "g++ is not installed";
    TempFolder folder;
    // Picked inside, and near the bottom-left corner so that neighbours read -1.
    for (const auto& [picked, step] : {std::pair{Point{12, 10}, 3}, std::pair{Point{1, 18}, 2}}) {
        const Scene scene = makeScene(formatCases()[5], picked, step, 5);
        const Bitmap& b = scene.bitmap;
        // The canvas: Pixels[x][y] reads the picture moved by (shiftX, shiftY), -1
        // outside it, so the fragment, written for the picked point, tests any point.
        std::string program = "#include <cstdio>\n#include <cstdlib>\ntypedef int TColor;\n";
        program += "static const int W=" + decimal(b.width()) + ",H=" + decimal(b.height()) + ";\n";
        program += "static const TColor picture[H][W]={\n";
        for (std::int32_t y = 0; y < b.height(); ++y) {
            program += "{";
            for (std::int32_t x = 0; x < b.width(); ++x)
                program += decimal(b.pixel(x, y)) + ",";
            program += "},\n";
        }
        program += "};\nstatic int shiftX=0,shiftY=0;\n"
                   "struct TColumn{int x;TColor operator[](int y)const{int px=x+shiftX,py=y+shiftY;"
                   "return px>=0&&py>=0&&px<W&&py<H?picture[py][px]:-1;}};\n"
                   "struct TPixels{TColumn operator[](int x)const{return TColumn{x};}};\n"
                   "struct TCanvas{TPixels Pixels;};\nstruct TImage{TCanvas* Canvas;};\n"
                   "struct TForm{TImage* Image1;bool Check();};\n"
                   "bool TForm::Check(){\n bool passed=false;\n";
        std::string fragment = strictCppFragment(scene.pattern);
        const std::string place = "  //Place code here...\n";
        fragment.insert(fragment.find(place) + place.size(), "  passed=true;\n");
        program += fragment;
        program += " return passed;\n}\n"
                   "int main(int argc,char** argv){TCanvas c;TImage i{&c};TForm f{&i};\n"
                   " for(int y=0;y<H;++y)for(int x=0;x<W;++x){\n"
                   "  shiftX=x-"
            + decimal(picked.x) + ";shiftY=y-" + decimal(picked.y)
            + ";\n"
              "  std::putchar(f.Check()?'1':'0');}\n (void)argc;(void)argv;return 0;}\n";
        const std::string source = folder.file("strict.cpp");
        writeText(source, program);
        const std::string exe = folder.file("strict");
        ASSERT_TRUE(run("g++ -std=c++17 -Wall -Wextra -Werror -o '" + exe + "' '" + source + "' 2>&1")) << program;
        const auto out = run("'" + exe + "'");
        ASSERT_TRUE(out);
        const std::string expected = plainResults(b, scene.pattern);
        EXPECT_EQ(*out, expected);
        const auto at = [&](Point q) { return (*out)[static_cast<std::size_t>(q.y * b.width() + q.x)]; };
        EXPECT_EQ(at(picked), '1');
        EXPECT_EQ(at({5, 5}), '0'); // one neighbour differs
    }
}

namespace {

// A python3 that has Pillow: the system's own first, then the one on the path.
std::optional<std::string> pythonWithPillow()
{
    for (const char* python : {"/usr/bin/python3", "python3"})
        if (run(std::string(python) + " -c 'import PIL' >/dev/null 2>&1"))
            return python;
    return std::nullopt;
}

} // namespace

TEST(StrictPythonFragment, RunsWithPillowOnTheSavedPicture)
{
#ifdef _WIN32
    GTEST_SKIP() << kNoShell;
#endif
    const auto python = pythonWithPillow();
    if (!python)
        GTEST_SKIP() << "no python3 with Pillow (Debian package python3-pil)";
    TempFolder folder;
    const FormatCase* formats[] = {&formatCases()[2], &formatCases()[5], &formatCases()[6]}; // 8, 24, 32 bits
    for (const FormatCase* f : formats) {
        SCOPED_TRACE(f->name);
        const Point picked{1, 18};
        const Scene scene = makeScene(*f, picked, 2, 11);
        const std::string picture = folder.write("picture.bmp", encodeBmp(scene.bitmap));
        const std::string script = folder.file("strict.py");
        writeText(script,
                  "import sys\nfrom PIL import Image\n\n" + strictPythonFragment(scene.pattern)
                      + "\n\nimage = Image.open(sys.argv[1])\n"
                        "print(''.join('1' if point_test(image, x, y) else '0'\n"
                        "              for y in range(image.height) for x in range(image.width)), end='')\n"
                        "assert point_test(image)\n");
        const auto out = run(*python + " '" + script + "' '" + picture + "' 2>&1");
        ASSERT_TRUE(out) << "the script failed";
        EXPECT_EQ(*out, plainResults(scene.bitmap, scene.pattern));
    }
}

TEST(StrictPythonFragment, Text)
{
    EXPECT_EQ(strictPythonFragment(kExample),
              "# Strict test of the point (10, 20) at step 6: the point and its eight neighbours.\n"
              "# image: a Pillow Image, such as ImageGrab.grab() or Image.open(\"picture.bmp\").\n"
              "\n"
              "def tcolor(image, x, y):\n"
              "    \"\"\"The pixel at (x, y) as a TColor (0x00BBGGRR), or -1 outside the picture.\"\"\"\n"
              "    if not (0 <= x < image.width and 0 <= y < image.height):\n"
              "        return -1\n"
              "    r, g, b = image.getpixel((x, y))[:3]\n"
              "    return r | g << 8 | b << 16\n"
              "\n\n"
              "def point_test(image, x=10, y=20):\n"
              "    \"\"\"True when (x, y) and its neighbours at the step have the picked colours.\"\"\"\n"
              "    if image.mode not in (\"RGB\", \"RGBA\"):\n"
              "        image = image.convert(\"RGB\")\n"
              "    sz = 6  # size\n"
              "    return (tcolor(image, x, y) == 255\n"
              "            and tcolor(image, x - sz, y - sz) == 0\n"
              "            and tcolor(image, x, y - sz) == 255\n"
              "            and tcolor(image, x + sz, y - sz) == 65280\n"
              "            and tcolor(image, x - sz, y) == 16711680\n"
              "            and tcolor(image, x + sz, y) == 16777215\n"
              "            and tcolor(image, x - sz, y + sz) == 8421504\n"
              "            and tcolor(image, x, y + sz) == 12632256\n"
              "            and tcolor(image, x + sz, y + sz) == -1)\n");
}

TEST(StrictAutoHotkeyFragment, MatchesTheFileReviewedByHand)
{
    const std::string reviewed = std::string(HEXOPAL_TEST_DATA_DIR) + "/pixel_test/strict_test.ahk";
    ASSERT_TRUE(std::filesystem::exists(reviewed));
    EXPECT_EQ(strictAutoHotkeyFragment(kExample, 1024, 768), readText(reviewed));
}

TEST(NinePointsData, OneLinePerPointCentreFirst)
{
    EXPECT_EQ(ninePointsData(kExample),
              "10, 20, 255, #FF0000\n"
              "4, 14, 0, #000000\n"
              "10, 14, 255, #FF0000\n"
              "16, 14, 65280, #00FF00\n"
              "4, 20, 16711680, #0000FF\n"
              "16, 20, 16777215, #FFFFFF\n"
              "4, 26, 8421504, #808080\n"
              "10, 26, 12632256, #C0C0C0\n"
              "16, 26, -1, none\n");
}
