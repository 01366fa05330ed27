#pragma once
// The whole X11 desktop as the grabber reads it: the root window of the display, (0, 0)
// its top-left corner, read over a connection of the grabber's own, through memory
// shared with the server where it can; its monitors as RandR lists them. No Qt here, so
// the grabber works before and after the application object exists.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "base/result.h"
#include "image/bitmap.h"
#include "screen/screen_image.h"
#include "screen/screen_reader.h"
#include "screen/screen_x11_monitors.h"
#include "screen/screen_x11_shm.h"

struct xcb_connection_t;

// Not shown: the grabber then reads the screen through the desktop portal instead.
inline constexpr const char* kXWayland = "The X server is XWayland";

// How the server's pixels reach the reader.
enum class X11Transfer {
    // Through memory shared with the server (MIT-SHM) where the server offers it and can
    // attach it; otherwise, and for good once it has failed on the connection, Plain.
    SharedMemory,
    // In the replies to image requests, through the connection.
    Plain,
};

class X11Screen : public ScreenReader {
public:
    // Connects to the display named by DISPLAY (or the name given). Fails with kNeedsX11
    // when there is no X server to reach, and with kXWayland when the server is
    // XWayland, whose root window does not hold what a Wayland desktop shows.
    // Plain transfer is there for servers whose shared memory misbehaves, and for tests.
    static hexopal::Result<std::unique_ptr<X11Screen>> connect(const char* displayName = nullptr,
                                                               X11Transfer transfer = X11Transfer::SharedMemory);

    ~X11Screen() override;
    X11Screen(const X11Screen&) = delete;
    X11Screen& operator=(const X11Screen&) = delete;

    // One image request for the grab area clipped to the screen, one conversion into
    // the buffer; kOffScreenColour where the screen is smaller than the grab.
    hexopal::Status grab(hexopal::Bitmap& buffer) override;

    // The root window whole; its monitors as the server lists them (RandR 1.5).
    hexopal::Status grabDesktop(DesktopShot& shot) override;
    // Reads only the clipped area from the server.
    hexopal::Result<hexopal::Bitmap> grabArea(hexopal::Rect area) override;
    hexopal::Result<std::vector<Monitor>> monitors() override;

    // How the pixels arrive now: SharedMemory until it fails, when asked for and offered.
    X11Transfer transfer() const { return shared_ ? X11Transfer::SharedMemory : X11Transfer::Plain; }
    // The shared segment's size, 0 with none (for the tests of its reuse).
    std::size_t sharedBytes() const { return shared_ ? shared_->capacity() : 0; }

    // True once the connection is broken; the grabber then connects afresh.
    bool broken() const override;

    // Whether a window manager runs on this screen (it would iconify windows on request).
    bool hasWindowManager();

    // Waits until the window no longer shows on the screen, at most for the limit.
    // Returns whether it is hidden. Handles only the events it asked for itself.
    bool waitUntilHidden(std::uint32_t window, std::chrono::milliseconds limit);

private:
    X11Screen(xcb_connection_t* connection, int screenNumber, X11Transfer transfer);
    bool windowShows(std::uint32_t window);
    // Takes the events that have arrived without waiting; a resize of the screen
    // comes as one of them.
    void takeEvents();
    void takeEvent(const void* event);
    hexopal::Rect wholeScreen() const { return {0, 0, width_, height_}; }
    // The grab area into the 1024 x 768 buffer, black where the screen has nothing.
    hexopal::Status grabInto(hexopal::Bitmap& buffer, hexopal::Rect area);
    // The area (inside the root window) into the top-left of the 24-bit picture.
    hexopal::Status readArea(hexopal::Rect area, hexopal::Bitmap& into);
    hexopal::Status readPlain(hexopal::Rect area, hexopal::Bitmap& into);
    // Through the shared segment; nullopt when shared memory failed and the plain way is
    // to be taken.
    std::optional<hexopal::Status> readShared(hexopal::Rect area, hexopal::Bitmap& into);
    // The layout of the server's image of pixels of this depth and visual.
    std::optional<ServerImageFormat> formatOf(std::uint8_t depth, std::uint32_t visual) const;

    xcb_connection_t* connection_;
    int screenNumber_;
    std::uint32_t root_ = 0;
    // The screen's size as last heard, so a grab needs no extra round trip to ask.
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    // The root window's image layout, looked up once: its depth and visual never change.
    struct KnownFormat {
        std::uint8_t depth = 0;
        std::uint32_t visual = 0;
        std::optional<ServerImageFormat> format;
    };
    KnownFormat rootFormat_;
    std::unique_ptr<X11SharedImage> shared_; // null with plain transfer
    X11Monitors monitors_;
};
