#pragma once
// The whole X11 desktop as the grabber reads it: the root window of the display, (0, 0)
// its top-left corner, read over a connection of the grabber's own. No Qt here, so the
// grabber works before and after the application object exists.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/result.h"
#include "image/bitmap.h"
#include "screen/screen_image.h"
#include "screen/screen_reader.h"

struct xcb_connection_t;

// Not shown: the grabber then reads the screen through the desktop portal instead.
inline constexpr const char* kXWayland = "The X server is XWayland";

class X11Screen : public ScreenReader {
public:
    // Connects to the display named by DISPLAY (or the name given). Fails with kNeedsX11
    // when there is no X server to reach, and with kXWayland when the server is
    // XWayland, whose root window does not hold what a Wayland desktop shows.
    static hexopal::Result<std::unique_ptr<X11Screen>> connect(const char* displayName = nullptr);

    ~X11Screen() override;
    X11Screen(const X11Screen&) = delete;
    X11Screen& operator=(const X11Screen&) = delete;

    // One image request for the grab area clipped to the screen, one conversion into
    // the buffer; kOffScreenColour where the screen is smaller than the grab.
    hexopal::Status grab(hexopal::Bitmap& buffer) override;

    // The root window whole; its monitors as the server lists them.
    hexopal::Status grabDesktop(DesktopShot& shot) override;
    hexopal::Result<std::vector<Monitor>> monitors() override;

    // True once the connection is broken; the grabber then connects afresh.
    bool broken() const override;

    // Whether a window manager runs on this screen (it would iconify windows on request).
    bool hasWindowManager();

    // Waits until the window no longer shows on the screen, at most for the limit.
    // Returns whether it is hidden. Handles only the events it asked for itself.
    bool waitUntilHidden(std::uint32_t window, std::chrono::milliseconds limit);

private:
    X11Screen(xcb_connection_t* connection, int screenNumber);
    bool windowShows(std::uint32_t window);
    // Takes the events that have arrived without waiting; a resize of the screen
    // comes as one of them.
    void takeEvents();
    void takeEvent(const void* event);
    hexopal::Status grabArea(hexopal::Bitmap& buffer, hexopal::Rect area);
    // The area (inside the root window) into the top-left of the 24-bit picture.
    hexopal::Status readArea(hexopal::Rect area, hexopal::Bitmap& into);

    xcb_connection_t* connection_;
    int screenNumber_;
    std::uint32_t root_ = 0;
    // The screen's size as last heard, so a grab needs no extra round trip to ask.
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};
