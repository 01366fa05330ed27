#include "check/fragments.h"

#include <cstdio>

#include "base/decimal.h"
#include "snippets/snippets.h"

namespace hexopal {

namespace {

// The nine points of the strict test, centre first: offset from the point and colour.
struct Probe {
    Point offset;
    TColor colour;
};

std::array<Probe, 9> probes(const PointPattern& p)
{
    std::array<Probe, 9> all{};
    all[0] = {{0, 0}, p.centre};
    const auto offsets = stepNeighbours({0, 0}, p.step);
    for (std::size_t i = 0; i < 8; ++i)
        all[i + 1] = {offsets[i], p.neighbours[i]};
    return all;
}

// "x", "x - sz", "x + sz" and the same for y.
std::string shifted(const char* name, int offset)
{
    return offset == 0 ? name : std::string(name) + (offset < 0 ? " - sz" : " + sz");
}

// Where a probe reads: "x - sz, y" and so on.
std::string probePlace(const Probe& probe)
{
    return shifted("x", probe.offset.x) + ", " + shifted("y", probe.offset.y);
}

// The nine probes' terms in order, `open` before the first, `join` between two and
// `close` after the last.
template <typename Term>
std::string joinedProbes(const PointPattern& p, const char* open, const char* join, const char* close, Term term)
{
    std::string s = open;
    const auto all = probes(p);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i > 0)
            s += join;
        s += term(all[i]);
    }
    return s + close;
}

std::string rgbHex(TColor colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X%02X", redOf(colour), greenOf(colour), blueOf(colour));
    return text;
}

bool isColour(TColor colour) { return colour >= 0 && colour <= kWhite; }

// "(10, 20) at step 6" for the point `at`, and " within tolerance 16" after it when
// there is one.
std::string pointAndStep(Point at, const PointPattern& p)
{
    std::string text = "(";
    text += decimal(at.x) + ", " + decimal(at.y) + ") at step " + decimal(p.step);
    if (p.tolerance > 0)
        text += " within tolerance " + decimal(p.tolerance);
    return text;
}

// The picked point on the screen.
Point screenPoint(const PointPattern& p, const ScreenPlace& place)
{
    return {p.point.x + place.origin.x, p.point.y + place.origin.y};
}

// Away from the screen's top-left corner the screen forms name the origin, so that the
// user can move the test to where the picture lies now.
bool namesOrigin(const ScreenPlace& place) { return place.origin != Point{}; }

// "LEFT + 10" where the form names the origin as LEFT, or "10".
std::string fromOrigin(const ScreenPlace& place, const char* name, std::int32_t offset)
{
    return namesOrigin(place) ? std::string(name) + " + " + decimal(offset) : decimal(offset);
}

// The C++ operands of the strict if: the expected colour and the pixel it is compared with.
struct CppTerm {
    const char* expected;
    const char* pixel;
};

// clang-format off
constexpr CppTerm kCppTerms[] = {
    {"color", "Image1->Canvas->Pixels[x][y]"},
    {"c1", "Image1->Canvas->Pixels[x-sz][y-sz]"}, {"c2", "Image1->Canvas->Pixels[x][y-sz]"},
    {"c3", "Image1->Canvas->Pixels[x+sz][y-sz]"}, {"c4", "Image1->Canvas->Pixels[x-sz][y]"},
    {"c5", "Image1->Canvas->Pixels[x+sz][y]"},    {"c6", "Image1->Canvas->Pixels[x-sz][y+sz]"},
    {"c7", "Image1->Canvas->Pixels[x][y+sz]"},    {"c8", "Image1->Canvas->Pixels[x+sz][y+sz]"},
};
// clang-format on

// The strict if within a tolerance, through the helper that compares the channels.
std::string tolerantCppTest(int tolerance)
{
    std::string s = cppNearHelper(tolerance);
    s += " int x=cx,y=cy;\n";
    for (std::size_t i = 0; i < std::size(kCppTerms); ++i) {
        s += i == 0 ? " if(" : i % 2 == 1 ? "\n && " : " && ";
        s += std::string("Near::Colour(") + kCppTerms[i].expected + "," + kCppTerms[i].pixel + ",tol)";
    }
    s += ")\n";
    return s;
}

} // namespace

// A local struct, not a lambda, so that compilers without lambdas take it too.
std::string cppNearHelper(int tolerance)
{
    std::string s;
    s += " int tol=" + decimal(tolerance) + ";//tolerance of each of red, green and blue\n";
    s += " //Near::Colour: every channel within t; -1 (outside the picture) matches only -1.\n";
    s += " struct Near{static bool Colour(TColor a,TColor b,int t){\n";
    s += "  int p=(int)a,q=(int)b;\n";
    s += "  if(p<0||q<0) return p==q;\n";
    s += "  for(int s=0;s<24;s+=8){int d=((p>>s)&255)-((q>>s)&255); if(d<-t||d>t) return false;}\n";
    s += "  return true;}};\n";
    return s;
}

// Appended, not "#" + text: GCC 12 takes that (wrongly) for an overlapping copy.
std::string hashRgb(TColor colour) { return isColour(colour) ? std::string("#").append(rgbHex(colour)) : "none"; }

std::string strictCppFragment(const PointPattern& p)
{
    PointTestInputs in{decimal(p.point.x), decimal(p.point.y), decimal(p.centre),
                       PointTestInputs::Step{p.step, p.neighbours}};
    std::string s = pointTestSnippet(in);
    s.erase(s.find(" if("));
    if (p.tolerance > 0) {
        s += tolerantCppTest(p.tolerance);
    } else {
        s += " int x=cx,y=cy;\n";
        s += " if(color==Image1->Canvas->Pixels[x][y]\n";
        s += " && c1==Image1->Canvas->Pixels[x-sz][y-sz] && c2==Image1->Canvas->Pixels[x][y-sz]\n";
        s += " && c3==Image1->Canvas->Pixels[x+sz][y-sz] && c4==Image1->Canvas->Pixels[x-sz][y]\n";
        s += " && c5==Image1->Canvas->Pixels[x+sz][y]    && c6==Image1->Canvas->Pixels[x-sz][y+sz]\n";
        s += " && c7==Image1->Canvas->Pixels[x][y+sz]    && c8==Image1->Canvas->Pixels[x+sz][y+sz])\n";
    }
    s += " {\n";
    s += "  //Place code here...\n";
    s += " }\n";
    return s;
}

std::string strictPythonFragment(const PointPattern& p, const ScreenPlace& place)
{
    const bool named = namesOrigin(place);
    std::string s;
    s += "# Strict test of the point " + pointAndStep(screenPoint(p, place), p)
        + ": the point and its eight neighbours.\n";
    if (named) {
        s += "# image: the whole screen, ImageGrab.grab(), where the picture lies at LEFT, TOP; for the\n";
        s += "# saved picture itself, Image.open(\"picture.bmp\"), set LEFT, TOP = 0, 0.\n";
        s += "LEFT, TOP = " + decimal(place.origin.x) + ", " + decimal(place.origin.y)
            + "  # the screen point of the picture's top-left pixel\n";
    } else {
        s += "# image: a Pillow Image, such as ImageGrab.grab() or Image.open(\"picture.bmp\").\n";
    }
    s += "WIDTH, HEIGHT = " + decimal(place.width) + ", " + decimal(place.height)
        + "  # the picture's size: points outside it read as -1\n";
    s += "\n\n";
    s += "def tcolor(image, x, y):\n";
    s += "    \"\"\"The pixel at (x, y) as a TColor (0x00BBGGRR), or -1 outside the picture.\"\"\"\n";
    if (named) {
        s += "    if not (LEFT <= x < LEFT + WIDTH and TOP <= y < TOP + HEIGHT\n";
        s += "            and 0 <= x < image.width and 0 <= y < image.height):\n";
    } else {
        s += "    if not (0 <= x < min(WIDTH, image.width) and 0 <= y < min(HEIGHT, image.height)):\n";
    }
    s += "        return -1\n";
    s += "    r, g, b = image.getpixel((x, y))[:3]\n";
    s += "    return r | g << 8 | b << 16\n";
    s += "\n\n";
    const bool tolerant = p.tolerance > 0;
    if (tolerant) {
        s += "def near(colour, wanted, tolerance):\n";
        s +=
            "    \"\"\"True when red, green and blue each differ by at most the tolerance; -1 matches only -1.\"\"\"\n";
        s += "    if colour < 0 or wanted < 0:\n";
        s += "        return colour == wanted\n";
        s += "    return all(abs((colour >> s & 255) - (wanted >> s & 255)) <= tolerance for s in (0, 8, 16))\n";
        s += "\n\n";
    }
    s += "def point_test(image, x=" + fromOrigin(place, "LEFT", p.point.x)
        + ", y=" + fromOrigin(place, "TOP", p.point.y)
        + (tolerant ? ", tolerance=" + decimal(p.tolerance) : std::string()) + "):\n";
    s += tolerant ? "    \"\"\"True when (x, y) and its neighbours at the step have the picked colours within the "
                    "tolerance.\"\"\"\n"
                  : "    \"\"\"True when (x, y) and its neighbours at the step have the picked colours.\"\"\"\n";
    s += "    if image.mode not in (\"RGB\", \"RGBA\"):\n";
    s += "        image = image.convert(\"RGB\")\n";
    s += "    sz = " + decimal(p.step) + "  # size\n";
    s += joinedProbes(p, "    return (", "\n            and ", ")\n", [&](const Probe& probe) {
        const std::string read = "tcolor(image, " + probePlace(probe) + ")";
        return tolerant ? "near(" + read + ", " + decimal(probe.colour) + ", tolerance)"
                        : read + " == " + decimal(probe.colour);
    });
    return s;
}

std::string strictAutoHotkeyFragment(const PointPattern& p, const ScreenPlace& place)
{
    const bool named = namesOrigin(place);
    const std::string width = decimal(place.width);
    const std::string height = decimal(place.height);
    std::string s;
    s += "; Strict test of the point " + pointAndStep(screenPoint(p, place), p)
        + ": the point and its eight neighbours.\n";
    s += "; PixelGetColor reads the screen as 0xRRGGBB; points outside the " + width + "x" + height
        + " picture read as -1.\n";
    if (named) {
        s += "; The picture lies at Left, Top; where it is shown elsewhere (the saved picture opened\n";
        s += "; full screen: 0, 0), set Left, Top there.\n";
    }
    s += "CoordMode \"Pixel\", \"Screen\"\n";
    if (named)
        s += "Left := " + decimal(place.origin.x) + ", Top := " + decimal(place.origin.y)
            + " ; the screen point of the picture's top-left pixel\n";
    s += "\n";
    s += "PictureColor(x, y) {\n";
    s += named ? "    if (x < Left || y < Top || x >= Left + " + width + " || y >= Top + " + height + ")\n"
               : "    if (x < 0 || y < 0 || x >= " + width + " || y >= " + height + ")\n";
    s += "        return -1\n";
    s += "    return Integer(PixelGetColor(x, y))\n";
    s += "}\n";
    s += "\n";
    const bool tolerant = p.tolerance > 0;
    if (tolerant) {
        s += "; True when red, green and blue each differ by at most the tolerance; -1 matches only -1.\n";
        s += "Near(colour, wanted, tolerance) {\n";
        s += "    if (colour < 0 || wanted < 0)\n";
        s += "        return colour = wanted\n";
        s += "    loop 3 {\n";
        s += "        shift := 8 * (A_Index - 1)\n";
        s += "        if Abs(((colour >> shift) & 0xFF) - ((wanted >> shift) & 0xFF)) > tolerance\n";
        s += "            return false\n";
        s += "    }\n";
        s += "    return true\n";
        s += "}\n";
        s += "\n";
    }
    // A test that names the origin is given its point by the if that calls it, from Left
    // and Top, so that setting those moves the whole test; plain literals stay the only
    // default values, as in the picture's own text.
    const std::string tolerance = tolerant ? ", tolerance := " + decimal(p.tolerance) : std::string();
    s += named ? "PointTest(x, y" + tolerance + ") {\n"
               : "PointTest(x := " + decimal(p.point.x) + ", y := " + decimal(p.point.y) + tolerance + ") {\n";
    s += "    sz := " + decimal(p.step) + " ; size\n";
    s += joinedProbes(p, "    return ", "\n        && ", "\n", [&](const Probe& probe) {
        const std::string read = "PictureColor(" + probePlace(probe) + ")";
        const std::string wanted = isColour(probe.colour) ? "0x" + rgbHex(probe.colour) : decimal(probe.colour);
        return tolerant ? "Near(" + read + ", " + wanted + ", tolerance)" : read + " = " + wanted;
    });
    s += "}\n";
    s += "\n";
    s += named
        ? "if PointTest(" + fromOrigin(place, "Left", p.point.x) + ", " + fromOrigin(place, "Top", p.point.y) + ") {\n"
        : "if PointTest() {\n";
    s += "    ; Place code here...\n";
    s += "}\n";
    return s;
}

std::string ninePointsData(const PointPattern& p, const ScreenPlace& place)
{
    std::string s;
    const Point at = screenPoint(p, place);
    const std::string tolerance = p.tolerance > 0 ? ", " + decimal(p.tolerance) : std::string();
    for (const Probe& probe : probes(p))
        s += decimal(at.x + probe.offset.x) + ", " + decimal(at.y + probe.offset.y) + ", " + decimal(probe.colour)
            + ", " + hashRgb(probe.colour) + tolerance + "\n";
    return s;
}

std::string strictPyautoguiFragment(const PointPattern& p, const ScreenPlace& place)
{
    const bool named = namesOrigin(place);
    const std::string width = decimal(place.width);
    const std::string height = decimal(place.height);
    std::string s;
    s += "# Strict test of the point " + pointAndStep(screenPoint(p, place), p)
        + ": the point and its eight neighbours.\n";
    s += "# Screen coordinates; points outside the " + width + "x" + height
        + " picture read as -1 and match no colour.\n";
    if (named) {
        s += "# The picture lies at LEFT, TOP; where it is shown elsewhere (the saved picture opened\n";
        s += "# full screen: 0, 0), set LEFT, TOP there.\n";
    }
    s += "import pyautogui\n";
    if (named)
        s += "\nLEFT, TOP = " + decimal(place.origin.x) + ", " + decimal(place.origin.y)
            + "  # the screen point of the picture's top-left pixel\n";
    s += "\n\n";
    s += "def inside(x, y):\n";
    s += named ? "    return LEFT <= x < LEFT + " + width + " and TOP <= y < TOP + " + height + "\n"
               : "    return 0 <= x < " + width + " and 0 <= y < " + height + "\n";
    s += "\n\n";
    s += "def point_test(x=" + fromOrigin(place, "LEFT", p.point.x) + ", y=" + fromOrigin(place, "TOP", p.point.y)
        + "):\n";
    s += "    \"\"\"True when (x, y) and its neighbours at the step have the picked colours.\"\"\"\n";
    s += "    sz = " + decimal(p.step) + "  # size\n";
    s += joinedProbes(p, "    return (", "\n            and ", ")\n", [&](const Probe& probe) -> std::string {
        const std::string at = probePlace(probe);
        const TColor c = probe.colour;
        if (c == kNoColour)
            return "not inside(" + at + ")";
        if (!isColour(c))
            return "False";
        return "inside(" + at + ") and pyautogui.pixelMatchesColor(" + at + ", (" + decimal(redOf(c)) + ", "
            + decimal(greenOf(c)) + ", " + decimal(blueOf(c)) + "), tolerance=" + decimal(p.tolerance) + ")";
    });
    s += "\n\n";
    s += "if point_test():\n";
    s += "    pass  # Place code here...\n";
    return s;
}

} // namespace hexopal
