#include "screen/screen_open.h"

#include <cstdlib>

#include "screen/screen_portal.h"
#include "screen/screen_x11.h"

namespace {

// An X client inside a Wayland session talks to XWayland: Xwayland before 23.1 has no
// XWAYLAND extension to say so, but the session names its compositor to every client.
bool insideWaylandSession()
{
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return display && *display;
}

std::unique_ptr<ScreenReader> portal() { return std::make_unique<PortalScreen>(); }

} // namespace

hexopal::Result<std::unique_ptr<ScreenReader>> openScreen(std::string_view platformName)
{
    // "wayland", "wayland-egl" and the like.
    if (platformName.starts_with("wayland") || insideWaylandSession())
        return portal();
    hexopal::Result<std::unique_ptr<X11Screen>> x11 = X11Screen::connect();
    if (x11)
        return std::unique_ptr<ScreenReader>(std::move(x11.value()));
    if (x11.error().message == kXWayland)
        return portal();
    return x11.error();
}
