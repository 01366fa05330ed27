#include "screen_open.h"

#include <cstdlib>

#include "screen_portal.h"
#include "screen_x11.h"

hexopal::Result<std::unique_ptr<ScreenReader>> openScreen(std::string_view platformName)
{
    // "wayland", "wayland-egl" and the like.
    if (platformName.starts_with("wayland"))
        return std::unique_ptr<ScreenReader>(std::make_unique<PortalScreen>());
    hexopal::Result<std::unique_ptr<X11Screen>> x11 = X11Screen::connect();
    if (x11)
        return std::unique_ptr<ScreenReader>(std::move(x11.value()));
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (x11.error().message == kXWayland || (wayland && *wayland))
        return std::unique_ptr<ScreenReader>(std::make_unique<PortalScreen>());
    return x11.error();
}
