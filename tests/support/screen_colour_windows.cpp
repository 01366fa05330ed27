#include "support/screen_colour_windows.h"

#include <xcb/xcb.h>

#include <cstdlib>

#include "support/screen_xcb.h"

namespace {
// Pixel value of a colour on a 24-bit TrueColor screen, as Xvfb has.
std::uint32_t pixelOf(hexopal::TColor c)
{
    return (static_cast<std::uint32_t>(hexopal::redOf(c)) << 16)
        | (static_cast<std::uint32_t>(hexopal::greenOf(c)) << 8) | hexopal::blueOf(c);
}
} // namespace

ColourWindows::ColourWindows()
{
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_))
        return;
    root_ = rootOf(connection_, screenNumber);
}

ColourWindows::~ColourWindows() { xcb_disconnect(connection_); }

bool ColourWindows::connected() const { return xcb_connection_has_error(connection_) == 0; }

ColourWindows::Size ColourWindows::screenSize()
{
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr);
    const Size size = g ? Size{g->width, g->height} : Size{};
    std::free(g);
    return size;
}

std::uint32_t ColourWindows::put(hexopal::Rect where, hexopal::TColor colour)
{
    const xcb_window_t w = xcb_generate_id(connection_);
    const std::uint32_t values[] = {pixelOf(colour), 1}; // background pixel, override-redirect
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, w, root_, static_cast<std::int16_t>(where.left),
                      static_cast<std::int16_t>(where.top), static_cast<std::uint16_t>(where.width()),
                      static_cast<std::uint16_t>(where.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection_, w);
    sync();
    return w;
}

void ColourWindows::recolour(std::uint32_t window, hexopal::TColor colour)
{
    const std::uint32_t pixel = pixelOf(colour);
    xcb_change_window_attributes(connection_, window, XCB_CW_BACK_PIXEL, &pixel);
    xcb_clear_area(connection_, 0, window, 0, 0, 0, 0);
    sync();
}

bool ColourWindows::viewable(std::uint32_t window)
{
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr);
    const bool result = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    return result;
}

void ColourWindows::sync()
{
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}
