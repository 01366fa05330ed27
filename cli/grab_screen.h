#pragma once
// The screen as hexopal-cli grab reads it: the whole desktop, a part of it, its
// monitors, in the screen's device pixels with (0, 0) the desktop's top-left corner.

#include <memory>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "base/result.h"
#include "image/bitmap.h"

struct GrabMonitor {
    std::string name; // as the system gives it ("DP-1", "HEADLESS-2")
    hexopal::Rect area;
};

class GrabScreen {
public:
    virtual ~GrabScreen() = default;
    // The whole desktop, every monitor in it, at 24 bits per pixel.
    virtual hexopal::Result<hexopal::Bitmap> whole() = 0;
    // The part of the desktop inside the area, clipped to it; fails with
    // kAreaOffScreen when nothing of the area is on the desktop.
    virtual hexopal::Result<hexopal::Bitmap> area(hexopal::Rect area) = 0;
    virtual hexopal::Result<std::vector<GrabMonitor>> monitors() = 0;
};

// The screen, or why it cannot be read: noDisplay when there is no display to ask at
// all (bad usage of the program), otherwise a failure to reach the one there is.
struct OpenedScreen {
    std::unique_ptr<GrabScreen> screen;
    bool noDisplay = false;
    std::string problem;
};

OpenedScreen openGrabScreen();
