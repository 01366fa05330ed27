#pragma once
// The screen the grab tests look at: one colour over the whole screen, single pixels of
// other colours at the corners of the grab area and a strip just past its right and
// bottom edges that no grab may show.

#include <string>
#include <vector>

#include "base/geometry.h"
#include "base/tcolor.h"
#include "support/screen_colour_windows.h"

inline constexpr hexopal::TColor kRed = hexopal::makeTColor(255, 0, 0);
inline constexpr hexopal::TColor kGreen = hexopal::makeTColor(0, 255, 0);
inline constexpr hexopal::TColor kBlue = hexopal::makeTColor(0, 0, 255);
inline constexpr hexopal::TColor kYellow = hexopal::makeTColor(255, 255, 0);
inline constexpr hexopal::TColor kMagenta = hexopal::makeTColor(255, 0, 255);

struct Probe {
    std::int32_t x, y;
    hexopal::TColor colour;
};

inline constexpr hexopal::TColor kSceneBackground = kMagenta;
inline constexpr Probe kCorners[] = {{0, 0, kRed}, {1023, 767, kBlue}, {1023, 0, kGreen}, {0, 767, kYellow}};

// Puts the scene on a screen larger than 1024x768; returns the corner windows in the
// order of kCorners.
inline std::vector<std::uint32_t> putGrabScene(ColourWindows& windows)
{
    const ColourWindows::Size size = windows.screenSize();
    windows.put(hexopal::Rect{0, 0, size.width, size.height}, kSceneBackground);
    std::vector<std::uint32_t> corners;
    for (const Probe& p : kCorners)
        corners.push_back(windows.put(hexopal::Rect{p.x, p.y, p.x + 1, p.y + 1}, p.colour));
    windows.put(hexopal::Rect{1024, 0, 1025, 769}, kGreen);
    windows.put(hexopal::Rect{0, 768, 1025, 769}, kGreen);
    return corners;
}

// Whether the screen is large enough for the scene; the message says why not.
inline bool sceneFits(ColourWindows& windows, std::string* why)
{
    if (!windows.connected()) {
        *why = "No X server: run under Xvfb";
        return false;
    }
    const ColourWindows::Size size = windows.screenSize();
    if (size.width > 1024 && size.height > 768)
        return true;
    *why = "Needs a screen larger than 1024x768, this one is " + std::to_string(size.width) + "x"
        + std::to_string(size.height);
    return false;
}
