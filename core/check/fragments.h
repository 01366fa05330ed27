#pragma once
// The strict test written out for the user's own programs: C++ over
// Image1->Canvas->Pixels, Python with Pillow, pyautogui on the screen, AutoHotkey v2,
// and the nine points as plain data. Lines end with a single line feed. A pattern with a
// tolerance gets tests that let each of red, green and blue differ by up to it; without
// one, the exact texts.

#include <string>

#include "check/point_pattern.h"

namespace hexopal {

// The copy button's declarations of the point, its colour, c1 .. c8 and sz, then an if
// over the centre and all eight neighbours joined by &&, at the point x, y it declares;
// within a tolerance through a small local helper that compares the channels.
std::string strictCppFragment(const PointPattern& pattern);

// Functions tcolor(image, x, y) and point_test(image, x, y) over a Pillow Image,
// points outside the picture reading as -1.
std::string strictPythonFragment(const PointPattern& pattern);

// PictureColor(x, y) over PixelGetColor (0xRRGGBB) on the screen, -1 outside the
// picture's width and height, and PointTest(x, y), then an if at the picked point.
std::string strictAutoHotkeyFragment(const PointPattern& pattern, std::int32_t pictureWidth,
                                     std::int32_t pictureHeight);

// pyautogui.pixelMatchesColor at each of the nine points in screen coordinates, with
// the tolerance; a point expected outside the picture's width and height must lie there.
std::string strictPyautoguiFragment(const PointPattern& pattern, std::int32_t pictureWidth, std::int32_t pictureHeight);

// One line per point, the centre then c1 .. c8: x, y, decimal TColor, #RRGGBB
// ("none" for -1), and the tolerance as a fifth field when there is one.
std::string ninePointsData(const PointPattern& pattern);

// #RRGGBB of a colour, or "none" for one outside 0 .. 16777215.
std::string hashRgb(TColor colour);

} // namespace hexopal
