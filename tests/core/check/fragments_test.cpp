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
#include "support/generated_code.h"
#include "support/temp_folder.h"

using namespace hexopal;
using namespace pixel_test_pictures;

namespace {

// The worked example's point: (10, 20) of colour 255 at step 6.
const PointPattern kExample{{10, 20}, 6, 255, {0, 255, 65280, 16711680, 16777215, 8421504, 12632256, -1}};
// Its picture from a file, taken at the screen's corner, and grabbed from a part of the
// screen.
const ScreenPlace kFilePlace{{0, 0}, 1024, 768};
const ScreenPlace kGrabbedPlace{{1500, 900}, 400, 300};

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

namespace {

// The fragment compiled and run over the canvas at every point of the picture: "1" or "0"
// per point, row by row.
std::string cppResults(const Bitmap& b, const PointPattern& pattern, TempFolder& folder)
{
    std::string program;
    const auto out = canvasResults(b, pattern.point, strictCppFragment(pattern), folder, program);
    EXPECT_TRUE(out) << program;
    return out.value_or("");
}

// The scene's picture with every pixel moved by up to `noise` in each channel, and the
// picked point's own pixel off by exactly `noise` in green from its picked colour.
Bitmap noisyCopy(const Scene& scene, int noise, unsigned seed)
{
    std::mt19937 random(seed);
    Bitmap noisy = scene.bitmap;
    addNoise(noisy, noise, random);
    const Point picked = scene.pattern.point;
    noisy.setPixel(picked.x, picked.y, scene.bitmap.pixel(picked.x, picked.y));
    moveGreenBy(noisy, picked, noise);
    return noisy;
}

} // namespace

TEST(StrictCppFragment, CompilesAsWrittenAndPassesWhereThePlainEvaluationDoes)
{
#ifdef _WIN32
    GTEST_SKIP() << kNoShell;
#endif
    if (!haveCompiler())
        GTEST_SKIP() << "g++ is not installed";
    TempFolder folder;
    // Picked inside, and near the bottom-left corner so that neighbours read -1.
    for (const auto& [picked, step] : {std::pair{Point{12, 10}, 3}, std::pair{Point{1, 18}, 2}}) {
        const Scene scene = makeScene(formatCases()[5], picked, step, 5);
        const Bitmap& b = scene.bitmap;
        const std::string out = cppResults(b, scene.pattern, folder);
        EXPECT_EQ(out, plainResults(b, scene.pattern));
        const auto at = [&](Point q) { return out[static_cast<std::size_t>(q.y * b.width() + q.x)]; };
        EXPECT_EQ(at(picked), '1');
        EXPECT_EQ(at({5, 5}), '0'); // one neighbour differs
    }
}

TEST(StrictCppFragment, WithAToleranceCompilesAndPassesWhereThePlainEvaluationDoes)
{
    if (!haveCompiler())
        GTEST_SKIP() << "g++ is not installed";
    TempFolder folder;
    const int noise = 9;
    for (const auto& [picked, step] : {std::pair{Point{12, 10}, 3}, std::pair{Point{1, 18}, 2}}) {
        const Scene scene = makeScene(formatCases()[5], picked, step, 8);
        const Bitmap noisy = noisyCopy(scene, noise, 3);
        for (int t : {noise - 1, noise, 255}) {
            SCOPED_TRACE("tolerance " + std::to_string(t));
            PointPattern p = scene.pattern;
            p.tolerance = t;
            const std::string out = cppResults(noisy, p, folder);
            EXPECT_EQ(out, plainResults(noisy, p));
            EXPECT_EQ(out[static_cast<std::size_t>(picked.y * noisy.width() + picked.x)], t >= noise ? '1' : '0');
        }
    }
}

TEST(StrictCppFragment, WithAToleranceComparesEachChannelThroughAHelper)
{
    PointPattern p = kExample;
    p.tolerance = 16;
    const std::string text = strictCppFragment(p);
    const std::string exact = strictCppFragment(kExample);
    // The copy button's declarations as they are, then the helper and the if.
    EXPECT_EQ(text.substr(0, exact.find(" int x=cx")), exact.substr(0, exact.find(" int x=cx")));
    EXPECT_EQ(text.substr(exact.find(" int x=cx")),
              " int tol=16;//tolerance of each of red, green and blue\n"
              " //Near::Colour: every channel within t; -1 (outside the picture) matches only -1.\n"
              " struct Near{static bool Colour(TColor a,TColor b,int t){\n"
              "  int p=(int)a,q=(int)b;\n"
              "  if(p<0||q<0) return p==q;\n"
              "  for(int s=0;s<24;s+=8){int d=((p>>s)&255)-((q>>s)&255); if(d<-t||d>t) return false;}\n"
              "  return true;}};\n"
              " int x=cx,y=cy;\n"
              " if(Near::Colour(color,Image1->Canvas->Pixels[x][y],tol)\n"
              " && Near::Colour(c1,Image1->Canvas->Pixels[x-sz][y-sz],tol) && "
              "Near::Colour(c2,Image1->Canvas->Pixels[x][y-sz],tol)\n"
              " && Near::Colour(c3,Image1->Canvas->Pixels[x+sz][y-sz],tol) && "
              "Near::Colour(c4,Image1->Canvas->Pixels[x-sz][y],tol)\n"
              " && Near::Colour(c5,Image1->Canvas->Pixels[x+sz][y],tol) && "
              "Near::Colour(c6,Image1->Canvas->Pixels[x-sz][y+sz],tol)\n"
              " && Near::Colour(c7,Image1->Canvas->Pixels[x][y+sz],tol) && "
              "Near::Colour(c8,Image1->Canvas->Pixels[x+sz][y+sz],tol))\n"
              " {\n"
              "  //Place code here...\n"
              " }\n");
}

namespace {

// A python3 that has Pillow.
std::optional<std::string> pythonWithPillow() { return pythonWith("PIL"); }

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
                  "import sys\nfrom PIL import Image\n\n"
                      + strictPythonFragment(scene.pattern, {{}, scene.bitmap.width(), scene.bitmap.height()})
                      + "\n\nimage = Image.open(sys.argv[1])\n"
                        "print(''.join('1' if point_test(image, x, y) else '0'\n"
                        "              for y in range(image.height) for x in range(image.width)), end='')\n"
                        "assert point_test(image)\n");
        const auto out = runShell(*python + " '" + script + "' '" + picture + "' 2>&1");
        ASSERT_TRUE(out) << "the script failed";
        EXPECT_EQ(*out, plainResults(scene.bitmap, scene.pattern));
    }
}

TEST(StrictPythonFragment, WithAToleranceOnANoisyCopyPassesAtTheNoiseAndFailsJustBelow)
{
    const auto python = pythonWithPillow();
    if (!python)
        GTEST_SKIP() << "no python3 with Pillow (Debian package python3-pil)";
    TempFolder folder;
    const int noise = 12;
    for (const FormatCase* f : {&formatCases()[5], &formatCases()[6]}) { // 24 and 32 bits hold any colour
        SCOPED_TRACE(f->name);
        const Point picked{22, 1};
        const Scene scene = makeScene(*f, picked, 2, 21);
        const Bitmap noisy = noisyCopy(scene, noise, 4);
        const std::string picture = folder.write("noisy.bmp", encodeBmp(noisy));
        for (int t : {noise - 1, noise}) {
            SCOPED_TRACE("tolerance " + std::to_string(t));
            PointPattern p = scene.pattern;
            p.tolerance = t;
            const std::string script = folder.file("strict.py");
            writeText(script,
                      "import sys\nfrom PIL import Image\n\n"
                          + strictPythonFragment(p, {{}, noisy.width(), noisy.height()})
                          + "\n\nimage = Image.open(sys.argv[1])\n"
                            "print(''.join('1' if point_test(image, x, y) else '0'\n"
                            "              for y in range(image.height) for x in range(image.width)))\n"
                            "print('picked passes' if point_test(image) else 'picked fails', end='')\n");
            const auto out = runShell(*python + " '" + script + "' '" + picture + "' 2>&1");
            ASSERT_TRUE(out) << "the script failed";
            EXPECT_EQ(*out, plainResults(noisy, p) + (t == noise ? "\npicked passes" : "\npicked fails"));
        }
    }
}

TEST(StrictPythonFragment, Text)
{
    EXPECT_EQ(strictPythonFragment(kExample, kFilePlace),
              "# Strict test of the point (10, 20) at step 6: the point and its eight neighbours.\n"
              "# image: a Pillow Image, such as ImageGrab.grab() or Image.open(\"picture.bmp\").\n"
              "WIDTH, HEIGHT = 1024, 768  # the picture's size: points outside it read as -1\n"
              "\n\n"
              "def tcolor(image, x, y):\n"
              "    \"\"\"The pixel at (x, y) as a TColor (0x00BBGGRR), or -1 outside the picture.\"\"\"\n"
              "    if not (0 <= x < min(WIDTH, image.width) and 0 <= y < min(HEIGHT, image.height)):\n"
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

TEST(StrictPythonFragment, TextWithATolerance)
{
    PointPattern p = kExample;
    p.tolerance = 16;
    const std::string text = strictPythonFragment(p, kFilePlace);
    EXPECT_EQ(text.substr(0, text.find("def tcolor")),
              "# Strict test of the point (10, 20) at step 6 within tolerance 16: the point and its eight "
              "neighbours.\n"
              "# image: a Pillow Image, such as ImageGrab.grab() or Image.open(\"picture.bmp\").\n"
              "WIDTH, HEIGHT = 1024, 768  # the picture's size: points outside it read as -1\n"
              "\n\n");
    EXPECT_EQ(
        text.substr(text.find("def near")),
        "def near(colour, wanted, tolerance):\n"
        "    \"\"\"True when red, green and blue each differ by at most the tolerance; -1 matches only -1.\"\"\"\n"
        "    if colour < 0 or wanted < 0:\n"
        "        return colour == wanted\n"
        "    return all(abs((colour >> s & 255) - (wanted >> s & 255)) <= tolerance for s in (0, 8, 16))\n"
        "\n\n"
        "def point_test(image, x=10, y=20, tolerance=16):\n"
        "    \"\"\"True when (x, y) and its neighbours at the step have the picked colours within the "
        "tolerance.\"\"\"\n"
        "    if image.mode not in (\"RGB\", \"RGBA\"):\n"
        "        image = image.convert(\"RGB\")\n"
        "    sz = 6  # size\n"
        "    return (near(tcolor(image, x, y), 255, tolerance)\n"
        "            and near(tcolor(image, x - sz, y - sz), 0, tolerance)\n"
        "            and near(tcolor(image, x, y - sz), 255, tolerance)\n"
        "            and near(tcolor(image, x + sz, y - sz), 65280, tolerance)\n"
        "            and near(tcolor(image, x - sz, y), 16711680, tolerance)\n"
        "            and near(tcolor(image, x + sz, y), 16777215, tolerance)\n"
        "            and near(tcolor(image, x - sz, y + sz), 8421504, tolerance)\n"
        "            and near(tcolor(image, x, y + sz), 12632256, tolerance)\n"
        "            and near(tcolor(image, x + sz, y + sz), -1, tolerance))\n");
}

namespace {

// A whole screen as a grab of it gives it: a few colours at random, and the picture
// copied in with its top-left pixel at `at`.
Bitmap screenWith(const Bitmap& picture, Point at, std::int32_t width, std::int32_t height, unsigned seed)
{
    std::mt19937 random(seed);
    Bitmap screen = randomPicture(formatCases()[5], width, height, 3, random);
    screen.copyRect({at.x, at.y, at.x + picture.width(), at.y + picture.height()}, picture,
                    {0, 0, picture.width(), picture.height()});
    return screen;
}

// "1" or "0" for every point of the screen, row by row, where a screen form passes: on
// the part of the screen at the picture's place as on a picture of its own, and nowhere
// outside that place.
std::string screenResults(const Bitmap& screen, const PointPattern& p, const ScreenPlace& place)
{
    Bitmap part = Bitmap::create(place.width, place.height, PixelFormat::Bits24).value();
    part.copyRect({0, 0, place.width, place.height}, screen,
                  {place.origin.x, place.origin.y, place.origin.x + place.width, place.origin.y + place.height});
    std::string s;
    for (std::int32_t y = 0; y < screen.height(); ++y)
        for (std::int32_t x = 0; x < screen.width(); ++x) {
            const Point at{x - place.origin.x, y - place.origin.y};
            s += part.contains(at.x, at.y) && passesAt(part, p, TestForm::Strict, at) ? '1' : '0';
        }
    return s;
}

// Runs the text of a Python fragment on a picture file: its results at every point, row
// by row, then "picked passes" or "picked fails" for point_test at its own point. The
// fragment's point_test takes the image first when `imageArgument` is set (Pillow);
// pyautogui's reads the screen that the stand-in is given.
std::optional<std::string> runOnPicture(const std::string& python, const std::string& fragment,
                                        const std::string& picture, const Bitmap& b, bool imageArgument,
                                        TempFolder& folder)
{
    const std::string image = imageArgument ? "image, " : "";
    const std::string script = folder.file("strict_on_picture.py");
    writeText(script,
              "import sys\nfrom PIL import Image\nimage = Image.open(sys.argv[1])\n"
                  + std::string(imageArgument ? "" : "import pyautogui\npyautogui.use_screen(image)\n") + "\n"
                  + fragment + "\n\nprint(''.join('1' if point_test(" + image
                  + "x, y) else '0'\n              for y in range(" + decimal(b.height()) + ") for x in range("
                  + decimal(b.width()) + ")))\n" + "print('picked passes' if point_test("
                  + (imageArgument ? "image" : "") + ") else 'picked fails', end='')\n");
    return runShell("PYTHONPATH='" + std::string(HEXOPAL_TEST_SUPPORT_DIR) + "/pyautogui_stand_in' " + python + " '"
                    + script + "' '" + picture + "' 2>&1");
}

// A scene's picture on a larger screen, picked at a corner pixel where five neighbours
// lie outside the picture and read -1.
struct ScreenCase {
    const char* what;
    Point picked;
    Point origin; // where the test says the picture lies
    Point placed; // where it lies on the screen
};

const ScreenCase kScreenCases[] = {
    {"a file, at the screen's corner", {23, 19}, {0, 0}, {0, 0}},
    {"grabbed from a part of the screen", {23, 19}, {17, 23}, {17, 23}},
    {"grabbed, picked at its top-left pixel", {0, 0}, {17, 23}, {17, 23}},
    {"one pixel to the right of its place", {23, 19}, {17, 23}, {18, 23}},
    {"one pixel below its place", {23, 19}, {17, 23}, {17, 24}},
};

} // namespace

// Python over ImageGrab.grab() and pyautogui on the screen: on a screen larger than
// the picture, each passes where the picture lies and reads -1 outside it.
TEST(ScreenFragments, OnTheWholeScreenPassWhereThePictureLiesAndReadMinusOneOutsideIt)
{
#ifdef _WIN32
    GTEST_SKIP() << kNoShell;
#endif
    const auto python = pythonWithPillow();
    if (!python)
        GTEST_SKIP() << "no python3 with Pillow (Debian package python3-pil)";
    const struct {
        const char* name;
        std::string (*write)(const PointPattern&, const ScreenPlace&);
        bool overPillowImage;
    } forms[] = {{"Python", strictPythonFragment, true}, {"pyautogui", strictPyautoguiFragment, false}};
    TempFolder folder;
    for (const auto& form : forms) {
        for (const ScreenCase& c : kScreenCases) {
            SCOPED_TRACE(std::string(form.name) + ", " + c.what);
            const Scene scene = makeScene(formatCases()[5], c.picked, 2, 41);
            const Bitmap screen = screenWith(scene.bitmap, c.placed, 60, 50, 7);
            const std::string file = folder.write("screen.bmp", encodeBmp(screen));
            const ScreenPlace place{c.origin, scene.bitmap.width(), scene.bitmap.height()};
            const auto out = runOnPicture(*python, form.write(scene.pattern, place), file, screen, form.overPillowImage,
                                          folder);
            ASSERT_TRUE(out) << "the script failed";
            EXPECT_EQ(*out,
                      screenResults(screen, scene.pattern, place)
                          + (c.placed == c.origin ? "\npicked passes" : "\npicked fails"));
        }
    }
}

TEST(StrictPythonFragment, NamingTheOriginWithItSetToZeroPassesOnTheSavedPicture)
{
#ifdef _WIN32
    GTEST_SKIP() << kNoShell;
#endif
    const auto python = pythonWithPillow();
    if (!python)
        GTEST_SKIP() << "no python3 with Pillow (Debian package python3-pil)";
    TempFolder folder;
    const Scene scene = makeScene(formatCases()[5], {23, 19}, 2, 41);
    const std::string picture = folder.write("picture.bmp", encodeBmp(scene.bitmap));
    std::string text = strictPythonFragment(scene.pattern, {{17, 23}, scene.bitmap.width(), scene.bitmap.height()});
    const std::string origin = "LEFT, TOP = 17, 23";
    ASSERT_NE(text.find(origin), std::string::npos) << text;
    text.replace(text.find(origin), origin.size(), "LEFT, TOP = 0, 0");
    const auto out = runOnPicture(*python, text, picture, scene.bitmap, true, folder);
    ASSERT_TRUE(out) << "the script failed";
    EXPECT_EQ(*out, plainResults(scene.bitmap, scene.pattern) + "\npicked passes");
}

TEST(StrictPythonFragment, TextNamingTheOrigin)
{
    PointPattern p = kExample;
    p.tolerance = 16;
    const std::string text = strictPythonFragment(p, kGrabbedPlace);
    EXPECT_EQ(text.substr(0, text.find("def near")),
              "# Strict test of the point (1510, 920) at step 6 within tolerance 16: the point and its eight "
              "neighbours.\n"
              "# image: the whole screen, ImageGrab.grab(), where the picture lies at LEFT, TOP; for the\n"
              "# saved picture itself, Image.open(\"picture.bmp\"), set LEFT, TOP = 0, 0.\n"
              "LEFT, TOP = 1500, 900  # the screen point of the picture's top-left pixel\n"
              "WIDTH, HEIGHT = 400, 300  # the picture's size: points outside it read as -1\n"
              "\n\n"
              "def tcolor(image, x, y):\n"
              "    \"\"\"The pixel at (x, y) as a TColor (0x00BBGGRR), or -1 outside the picture.\"\"\"\n"
              "    if not (LEFT <= x < LEFT + WIDTH and TOP <= y < TOP + HEIGHT\n"
              "            and 0 <= x < image.width and 0 <= y < image.height):\n"
              "        return -1\n"
              "    r, g, b = image.getpixel((x, y))[:3]\n"
              "    return r | g << 8 | b << 16\n"
              "\n\n");
    // The point from the origin, the probes relative to it as in the picture's own text.
    const std::string own = strictPythonFragment(p, kFilePlace);
    EXPECT_EQ(text.substr(text.find("def point_test")),
              "def point_test(image, x=LEFT + 10, y=TOP + 20, tolerance=16):\n"
                  + own.substr(own.find('\n', own.find("def point_test")) + 1));
}

TEST(StrictPyautoguiFragment, RunsAgainstAStandInThatMatchesColoursAsPyautoguiDocuments)
{
    const auto python = pythonWithPillow();
    if (!python)
        GTEST_SKIP() << "no python3 with Pillow (Debian package python3-pil)";
    TempFolder folder;
    const int noise = 7;
    // Picked near the right edge so that neighbours lie outside the picture.
    const Scene scene = makeScene(formatCases()[5], {22, 1}, 2, 31);
    const Bitmap noisy = noisyCopy(scene, noise, 9);
    const std::string picture = folder.write("screen.bmp", encodeBmp(noisy));
    for (int t : {0, noise - 1, noise, 255}) {
        SCOPED_TRACE("tolerance " + std::to_string(t));
        PointPattern p = scene.pattern;
        p.tolerance = t;
        const std::string script = folder.file("strict_screen.py");
        writeText(script,
                  "import sys\nfrom PIL import Image\nimport pyautogui\n"
                  "pyautogui.use_screen(Image.open(sys.argv[1]))\n\n"
                      + strictPyautoguiFragment(p, {{}, noisy.width(), noisy.height()})
                      + "\n\nprint(''.join('1' if point_test(x, y) else '0'\n"
                        "              for y in range("
                      + decimal(noisy.height()) + ") for x in range(" + decimal(noisy.width()) + ")), end='')\n");
        const auto out = runShell("PYTHONPATH='" + std::string(HEXOPAL_TEST_SUPPORT_DIR) + "/pyautogui_stand_in' "
                                  + *python + " '" + script + "' '" + picture + "' 2>&1");
        ASSERT_TRUE(out) << "the script failed";
        EXPECT_EQ(*out, plainResults(noisy, p));
    }
}

TEST(StrictPyautoguiFragment, Text)
{
    PointPattern p = kExample;
    p.tolerance = 16;
    EXPECT_EQ(
        strictPyautoguiFragment(p, kFilePlace),
        "# Strict test of the point (10, 20) at step 6 within tolerance 16: the point and its eight "
        "neighbours.\n"
        "# Screen coordinates; points outside the 1024x768 picture read as -1 and match no colour.\n"
        "import pyautogui\n"
        "\n\n"
        "def inside(x, y):\n"
        "    return 0 <= x < 1024 and 0 <= y < 768\n"
        "\n\n"
        "def point_test(x=10, y=20):\n"
        "    \"\"\"True when (x, y) and its neighbours at the step have the picked colours.\"\"\"\n"
        "    sz = 6  # size\n"
        "    return (inside(x, y) and pyautogui.pixelMatchesColor(x, y, (255, 0, 0), tolerance=16)\n"
        "            and inside(x - sz, y - sz) and pyautogui.pixelMatchesColor(x - sz, y - sz, (0, 0, 0), "
        "tolerance=16)\n"
        "            and inside(x, y - sz) and pyautogui.pixelMatchesColor(x, y - sz, (255, 0, 0), tolerance=16)\n"
        "            and inside(x + sz, y - sz) and pyautogui.pixelMatchesColor(x + sz, y - sz, (0, 255, 0), "
        "tolerance=16)\n"
        "            and inside(x - sz, y) and pyautogui.pixelMatchesColor(x - sz, y, (0, 0, 255), tolerance=16)\n"
        "            and inside(x + sz, y) and pyautogui.pixelMatchesColor(x + sz, y, (255, 255, 255), "
        "tolerance=16)\n"
        "            and inside(x - sz, y + sz) and pyautogui.pixelMatchesColor(x - sz, y + sz, (128, 128, 128), "
        "tolerance=16)\n"
        "            and inside(x, y + sz) and pyautogui.pixelMatchesColor(x, y + sz, (192, 192, 192), "
        "tolerance=16)\n"
        "            and not inside(x + sz, y + sz))\n"
        "\n\n"
        "if point_test():\n"
        "    pass  # Place code here...\n");
}

TEST(StrictPyautoguiFragment, TextNamingTheOrigin)
{
    const std::string text = strictPyautoguiFragment(kExample, kGrabbedPlace);
    EXPECT_EQ(text.substr(0, text.find("    sz = ")),
              "# Strict test of the point (1510, 920) at step 6: the point and its eight neighbours.\n"
              "# Screen coordinates; points outside the 400x300 picture read as -1 and match no colour.\n"
              "# The picture lies at LEFT, TOP; where it is shown elsewhere (the saved picture opened\n"
              "# full screen: 0, 0), set LEFT, TOP there.\n"
              "import pyautogui\n"
              "\n"
              "LEFT, TOP = 1500, 900  # the screen point of the picture's top-left pixel\n"
              "\n\n"
              "def inside(x, y):\n"
              "    return LEFT <= x < LEFT + 400 and TOP <= y < TOP + 300\n"
              "\n\n"
              "def point_test(x=LEFT + 10, y=TOP + 20):\n"
              "    \"\"\"True when (x, y) and its neighbours at the step have the picked colours.\"\"\"\n");
    // The probes relative to the point, and the if, as in the picture's own text.
    const std::string own = strictPyautoguiFragment(kExample, kFilePlace);
    EXPECT_EQ(text.substr(text.find("    sz = ")), own.substr(own.find("    sz = ")));
}

TEST(StrictAutoHotkeyFragment, MatchesTheFilesReviewedByHand)
{
    PointPattern tolerant = kExample;
    tolerant.tolerance = 16;
    // From a file, at the screen's corner, and from a part of the screen, naming its origin.
    const struct {
        PointPattern pattern;
        ScreenPlace place;
        const char* file;
    } cases[] = {
        {kExample, kFilePlace, "strict_test.ahk"},
        {tolerant, kFilePlace, "strict_test_tolerance.ahk"},
        {kExample, kGrabbedPlace, "strict_test_grabbed.ahk"},
        {tolerant, kGrabbedPlace, "strict_test_grabbed_tolerance.ahk"},
    };
    for (const auto& [pattern, place, file] : cases) {
        const std::string reviewed = std::string(HEXOPAL_TEST_DATA_DIR) + "/pixel_test/" + file;
        ASSERT_TRUE(std::filesystem::exists(reviewed)) << file;
        EXPECT_EQ(strictAutoHotkeyFragment(pattern, place), readText(reviewed)) << file;
    }
}

TEST(NinePointsData, OneLinePerPointCentreFirst)
{
    EXPECT_EQ(ninePointsData(kExample, kFilePlace),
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

TEST(NinePointsData, WithAToleranceAsAFifthField)
{
    PointPattern p = kExample;
    p.tolerance = 16;
    const std::string text = ninePointsData(p, kFilePlace);
    EXPECT_TRUE(text.starts_with("10, 20, 255, #FF0000, 16\n4, 14, 0, #000000, 16\n")) << text;
    EXPECT_TRUE(text.ends_with("\n16, 26, -1, none, 16\n")) << text;
}

TEST(NinePointsData, ScreenPointsHoldTheirColoursWhereThePictureLiesAndNoneOutsideIt)
{
    // Picked at the bottom-right pixel: five of the points lie outside the picture, on
    // the screen.
    const Scene scene = makeScene(formatCases()[5], {23, 19}, 2, 41);
    const Point origin{17, 23};
    const Bitmap screen = screenWith(scene.bitmap, origin, 60, 50, 7);
    std::istringstream lines(ninePointsData(scene.pattern, {origin, scene.bitmap.width(), scene.bitmap.height()}));
    std::string line;
    int count = 0;
    int outside = 0;
    while (std::getline(lines, line)) {
        SCOPED_TRACE(line);
        int x = 0, y = 0, colour = 0;
        char hash[16] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "%d, %d, %d, %15s", &x, &y, &colour, hash), 4);
        if (count++ == 0)
            EXPECT_EQ((Point{x, y}), (Point{40, 42})); // the picked point on the screen
        const bool inPicture = x >= origin.x && y >= origin.y && x < origin.x + scene.bitmap.width()
            && y < origin.y + scene.bitmap.height();
        outside += inPicture ? 0 : 1;
        EXPECT_EQ(colour, inPicture ? screen.pixel(x, y) : kNoColour);
        EXPECT_EQ(hash, hashRgb(colour));
    }
    EXPECT_EQ(count, 9);
    EXPECT_EQ(outside, 5);
}
