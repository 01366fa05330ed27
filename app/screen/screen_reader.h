#pragma once
// A way of reading the screen: the X server where it shows the desktop, the desktop
// portal where it does not (Wayland). Coordinates are the screen's device pixels.

#include <string>
#include <vector>

#include "base/geometry.h"
#include "base/result.h"
#include "image/bitmap.h"

// One monitor: its name as the system gives it ("DP-1", "HEADLESS-2") and its part of
// the desktop picture, in device pixels.
struct Monitor {
    std::string name;
    hexopal::Rect area;
    friend bool operator==(const Monitor&, const Monitor&) = default;
};

// The whole desktop in one picture, every monitor in it. Its top-left pixel is the
// screen point (0, 0), so a point of the picture is the point scripts address.
struct DesktopShot {
    hexopal::Bitmap picture; // 24 bits per pixel
    std::vector<Monitor> monitors; // where each monitor lies in the picture
};

class ScreenReader {
public:
    virtual ~ScreenReader() = default;
    // The top-left 1024 x 768 of the screen: overwrites every pixel of the 24-bit
    // buffer, or fails and leaves it as it was.
    virtual hexopal::Status grab(hexopal::Bitmap& buffer) = 0;
    // The whole desktop. The shot's picture is reused when its size is unchanged, so
    // repeated grabs of one screen allocate nothing; on failure the shot is left as
    // it was.
    virtual hexopal::Status grabDesktop(DesktopShot& shot) = 0;
    // A part of the desktop, clipped to it, into a 24-bit picture of the clipped size.
    // The plain form cuts it from a whole-desktop grab; a reader that can read a part
    // alone does so.
    virtual hexopal::Result<hexopal::Bitmap> grabArea(hexopal::Rect area);
    // The monitors as the system lists them now, in device pixels.
    virtual hexopal::Result<std::vector<Monitor>> monitors() = 0;
    // True once the reader cannot be used again; the grabber then opens a new one.
    virtual bool broken() const { return false; }
};

// The part of the shot's picture inside the area, as a picture of its own; fails with
// kImageRefused when nothing of the area lies on the desktop.
hexopal::Result<hexopal::Bitmap> cutFromShot(const DesktopShot& shot, hexopal::Rect area);
