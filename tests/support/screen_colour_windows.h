#pragma once
// Solid-colour windows put on the X screen over a connection of the test's own, the way
// another program's windows would stand there. The server paints their background
// itself, so they show as soon as they are mapped, whatever Qt is doing.

#include <cstdint>

#include "base/geometry.h"
#include "base/tcolor.h"

struct xcb_connection_t;

class ColourWindows {
public:
    ColourWindows(); // connects to DISPLAY
    ~ColourWindows(); // the windows go with the connection
    ColourWindows(const ColourWindows&) = delete;
    ColourWindows& operator=(const ColourWindows&) = delete;

    bool connected() const;
    struct Size {
        std::int32_t width = 0;
        std::int32_t height = 0;
    };
    Size screenSize();

    // A frameless window of the colour over the rectangle, on top of all others.
    std::uint32_t put(hexopal::Rect where, hexopal::TColor colour);
    void recolour(std::uint32_t window, hexopal::TColor colour);
    // Whether a window (of this or any other client) is mapped with all its ancestors.
    bool viewable(std::uint32_t window);
    // Returns once the server has done everything asked so far.
    void sync();

private:
    xcb_connection_t* connection_;
    std::uint32_t root_ = 0;
};
