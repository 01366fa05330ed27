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

std::string rgbHex(TColor colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X%02X", redOf(colour), greenOf(colour), blueOf(colour));
    return text;
}

bool isColour(TColor colour) { return colour >= 0 && colour <= kWhite; }

std::string pointAndStep(const PointPattern& p)
{
    std::string text = "(";
    text += decimal(p.point.x) + ", " + decimal(p.point.y) + ") at step " + decimal(p.step);
    return text;
}

} // namespace

// Appended, not "#" + text: GCC 12 takes that (wrongly) for an overlapping copy.
std::string hashRgb(TColor colour) { return isColour(colour) ? std::string("#").append(rgbHex(colour)) : "none"; }

std::string strictCppFragment(const PointPattern& p)
{
    PointTestInputs in{decimal(p.point.x), decimal(p.point.y), decimal(p.centre),
                       PointTestInputs::Step{p.step, p.neighbours}};
    std::string s = pointTestSnippet(in);
    s.erase(s.find(" if("));
    s += " int x=cx,y=cy;\n";
    s += " if(color==Image1->Canvas->Pixels[x][y]\n";
    s += " && c1==Image1->Canvas->Pixels[x-sz][y-sz] && c2==Image1->Canvas->Pixels[x][y-sz]\n";
    s += " && c3==Image1->Canvas->Pixels[x+sz][y-sz] && c4==Image1->Canvas->Pixels[x-sz][y]\n";
    s += " && c5==Image1->Canvas->Pixels[x+sz][y]    && c6==Image1->Canvas->Pixels[x-sz][y+sz]\n";
    s += " && c7==Image1->Canvas->Pixels[x][y+sz]    && c8==Image1->Canvas->Pixels[x+sz][y+sz])\n";
    s += " {\n";
    s += "  //Place code here...\n";
    s += " }\n";
    return s;
}

std::string strictPythonFragment(const PointPattern& p)
{
    std::string s;
    s += "# Strict test of the point " + pointAndStep(p) + ": the point and its eight neighbours.\n";
    s += "# image: a Pillow Image, such as ImageGrab.grab() or Image.open(\"picture.bmp\").\n";
    s += "\n";
    s += "def tcolor(image, x, y):\n";
    s += "    \"\"\"The pixel at (x, y) as a TColor (0x00BBGGRR), or -1 outside the picture.\"\"\"\n";
    s += "    if not (0 <= x < image.width and 0 <= y < image.height):\n";
    s += "        return -1\n";
    s += "    r, g, b = image.getpixel((x, y))[:3]\n";
    s += "    return r | g << 8 | b << 16\n";
    s += "\n\n";
    s += "def point_test(image, x=" + decimal(p.point.x) + ", y=" + decimal(p.point.y) + "):\n";
    s += "    \"\"\"True when (x, y) and its neighbours at the step have the picked colours.\"\"\"\n";
    s += "    if image.mode not in (\"RGB\", \"RGBA\"):\n";
    s += "        image = image.convert(\"RGB\")\n";
    s += "    sz = " + decimal(p.step) + "  # size\n";
    const auto all = probes(p);
    for (std::size_t i = 0; i < all.size(); ++i) {
        s += i == 0 ? "    return (" : "            and ";
        s += "tcolor(image, " + shifted("x", all[i].offset.x) + ", " + shifted("y", all[i].offset.y)
            + ") == " + decimal(all[i].colour);
        s += i + 1 == all.size() ? ")\n" : "\n";
    }
    return s;
}

std::string strictAutoHotkeyFragment(const PointPattern& p, std::int32_t width, std::int32_t height)
{
    std::string s;
    s += "; Strict test of the point " + pointAndStep(p) + ": the point and its eight neighbours.\n";
    s += "; PixelGetColor reads the screen as 0xRRGGBB; points outside the " + decimal(width) + "x" + decimal(height)
        + " picture read as -1.\n";
    s += "CoordMode \"Pixel\", \"Screen\"\n";
    s += "\n";
    s += "PictureColor(x, y) {\n";
    s += "    if (x < 0 || y < 0 || x >= " + decimal(width) + " || y >= " + decimal(height) + ")\n";
    s += "        return -1\n";
    s += "    return Integer(PixelGetColor(x, y))\n";
    s += "}\n";
    s += "\n";
    s += "PointTest(x := " + decimal(p.point.x) + ", y := " + decimal(p.point.y) + ") {\n";
    s += "    sz := " + decimal(p.step) + " ; size\n";
    const auto all = probes(p);
    for (std::size_t i = 0; i < all.size(); ++i) {
        s += i == 0 ? "    return " : "        && ";
        s += "PictureColor(" + shifted("x", all[i].offset.x) + ", " + shifted("y", all[i].offset.y)
            + ") = " + (isColour(all[i].colour) ? "0x" + rgbHex(all[i].colour) : decimal(all[i].colour)) + "\n";
    }
    s += "}\n";
    s += "\n";
    s += "if PointTest() {\n";
    s += "    ; Place code here...\n";
    s += "}\n";
    return s;
}

std::string ninePointsData(const PointPattern& p)
{
    std::string s;
    for (const Probe& probe : probes(p))
        s += decimal(p.point.x + probe.offset.x) + ", " + decimal(p.point.y + probe.offset.y) + ", "
            + decimal(probe.colour) + ", " + hashRgb(probe.colour) + "\n";
    return s;
}

} // namespace hexopal
