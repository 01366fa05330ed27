// The screen of an X11 or Wayland desktop for hexopal-cli grab, read by the window's
// screen grabber: the X server over a connection of its own, or the desktop portal.
// Only the portal needs a Qt application object (its D-Bus answer comes through an
// event loop, its monitors from Qt's screens); it is made here and only then, so
// that the rest of the program runs without a display.
#include <QGuiApplication>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "grab_screen.h"
#include "screen/screen_open.h"
#include "screen/screen_x11.h"

namespace {

std::string_view environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The compositor's socket, as Wayland clients find it; empty when the session answers.
std::string waylandUnreachable(std::string_view display)
{
    std::string path(display);
    if (!display.starts_with('/'))
        path = std::string(environment("XDG_RUNTIME_DIR")) + "/" + path;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return "cannot reach the Wayland display " + path + ": the name is too long";
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return std::string("cannot reach the Wayland display: ") + std::strerror(errno);
    const int connected = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int cause = errno;
    ::close(s);
    if (connected != 0)
        return "cannot reach the Wayland display " + path + ": " + std::strerror(cause);
    return {};
}

class DesktopScreen : public GrabScreen {
public:
    explicit DesktopScreen(std::unique_ptr<ScreenReader> reader, const char* platform) : reader_(std::move(reader))
    {
        if (dynamic_cast<X11Screen*>(reader_.get()))
            return;
        arguments_ = {const_cast<char*>("hexopal-cli"), const_cast<char*>("-platform"), const_cast<char*>(platform),
                      nullptr};
        argumentCount_ = 3;
        application_ = std::make_unique<QGuiApplication>(argumentCount_, arguments_.data());
    }

    hexopal::Result<hexopal::Bitmap> whole() override
    {
        DesktopShot shot;
        if (hexopal::Status grabbed = reader_->grabDesktop(shot); !grabbed)
            return grabbed.error();
        return std::move(shot.picture);
    }

    hexopal::Result<hexopal::Bitmap> area(hexopal::Rect area) override { return reader_->grabArea(area); }

    hexopal::Result<std::vector<GrabMonitor>> monitors() override
    {
        hexopal::Result<std::vector<Monitor>> listed = reader_->monitors();
        if (!listed)
            return listed.error();
        std::vector<GrabMonitor> monitors;
        for (const Monitor& m : *listed)
            monitors.push_back({m.name, m.area});
        return monitors;
    }

private:
    std::unique_ptr<ScreenReader> reader_;
    int argumentCount_ = 0;
    std::vector<char*> arguments_;
    std::unique_ptr<QGuiApplication> application_;
};

} // namespace

OpenedScreen openGrabScreen()
{
    OpenedScreen opened;
    const std::string_view x11 = environment("DISPLAY");
    const std::string_view wayland = environment("WAYLAND_DISPLAY");
    if (x11.empty() && wayland.empty()) {
        opened.noDisplay = true;
        opened.problem = "no X11 or Wayland display: DISPLAY and WAYLAND_DISPLAY are unset";
        return opened;
    }
    if (!wayland.empty()) {
        // Checked first: Qt ends the program when its Wayland connection fails.
        opened.problem = waylandUnreachable(wayland);
        if (!opened.problem.empty())
            return opened;
    }
    hexopal::Result<std::unique_ptr<ScreenReader>> reader = openScreen(wayland.empty() ? "" : "wayland");
    if (!reader) {
        opened.problem = "cannot reach the X11 display " + std::string(x11) + ": " + reader.error().message;
        return opened;
    }
    opened.screen = std::make_unique<DesktopScreen>(std::move(reader.value()), wayland.empty() ? "xcb" : "wayland");
    return opened;
}
