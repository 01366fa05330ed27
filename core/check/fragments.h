#pragma once
// The strict test written out for the user's own programs: C++ over
// Image1->Canvas->Pixels, Python with Pillow, pyautogui on the screen, AutoHotkey v2,
// and the nine points as plain data. Lines end with a single line feed. A pattern with a
// tolerance gets tests that let each of red, green and blue differ by up to it; without
// one, the exact texts.
//
// The C++ tests Image1, so it keeps the picture's coordinates. The forms for scripts that
// read the screen (Python, pyautogui, AutoHotkey, the data) write screen coordinates, the
// picked point plus the picture's origin, so that a test copied from a grabbed part of
// the screen passes at its place there; they read -1 outside the picture's rectangle at
// that place, and the Python also outside the image it is given. At origin (0, 0) they
// name no origin, and the AutoHotkey, pyautogui and data are the picture's own texts.

#include <cstdint>
#include <string>

#include "base/geometry.h"
#include "check/point_pattern.h"

namespace hexopal {

// Where the picture lies on the screen that the screen forms read: the screen point of
// its top-left pixel, in device pixels, and its size. A picture that was not grabbed (a
// file, a paste) is taken at (0, 0), as a grab of the whole screen is.
struct ScreenPlace {
    Point origin;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const ScreenPlace&, const ScreenPlace&) = default;
};

// The copy button's declarations of the point, its colour, c1 .. c8 and sz, then an if
// over the centre and all eight neighbours joined by &&, at the point x, y it declares;
// within a tolerance through a small local helper that compares the channels.
std::string strictCppFragment(const PointPattern& pattern);

// Functions tcolor(image, x, y) and point_test(image, x, y) over a Pillow Image of the
// whole screen (or, at origin (0, 0), of the picture itself), points outside the picture
// or the image reading as -1. Away from (0, 0) the origin is LEFT, TOP, which the user
// sets to 0, 0 to test the saved picture.
std::string strictPythonFragment(const PointPattern& pattern, const ScreenPlace& place);

// PictureColor(x, y) over PixelGetColor (0xRRGGBB) on the screen, -1 outside the
// picture, and PointTest(x, y), then an if at the picked point. Away from (0, 0) the
// origin is Left, Top, and the if tests the point from there.
std::string strictAutoHotkeyFragment(const PointPattern& pattern, const ScreenPlace& place);

// pyautogui.pixelMatchesColor at each of the nine points in screen coordinates, with
// the tolerance; a point expected outside the picture must lie outside it there. Away
// from (0, 0) the origin is LEFT, TOP.
std::string strictPyautoguiFragment(const PointPattern& pattern, const ScreenPlace& place);

// One line per point, the centre then c1 .. c8: x, y on the screen, decimal TColor,
// #RRGGBB ("none" for -1: the points outside the picture's rectangle), and the tolerance
// as a fifth field when there is one. No header: at origin (0, 0) x, y are the
// picture's own; the centre's x, y less the picked point give the origin.
std::string ninePointsData(const PointPattern& pattern, const ScreenPlace& place);

// The C++ forms' tolerance: the declaration of tol and a local helper,
// Near::Colour(a, b, t), true when each of red, green and blue of a and b differ by at
// most t, and -1 (outside the picture) matching only -1.
std::string cppNearHelper(int tolerance);

// #RRGGBB of a colour, or "none" for one outside 0 .. 16777215.
std::string hashRgb(TColor colour);

} // namespace hexopal
