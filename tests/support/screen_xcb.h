#pragma once
// Small pieces the X11 test helpers share.

#include <xcb/xcb.h>

// The root window of the screen the connection was opened on, or 0.
inline xcb_window_t rootOf(xcb_connection_t* connection, int screenNumber)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i)
        xcb_screen_next(&it);
    return it.rem > 0 ? it.data->root : 0;
}
