#pragma once
// A way of reading the top-left 1024 x 768 of the screen into the grab buffer: the X
// server where it shows the desktop, the desktop portal where it does not (Wayland).

#include "base/result.h"
#include "image/bitmap.h"

class ScreenReader {
public:
    virtual ~ScreenReader() = default;
    // Overwrites every pixel of the 24-bit buffer, or fails and leaves it as it was.
    virtual hexopal::Status grab(hexopal::Bitmap& buffer) = 0;
    // True once the reader cannot be used again; the grabber then opens a new one.
    virtual bool broken() const { return false; }
};
