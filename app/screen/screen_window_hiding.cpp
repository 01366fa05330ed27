#include "screen_window_hiding.h"

#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

#include "screen_x11.h"

namespace {

// Qt writes its requests to the server when its event loop next runs; the handler
// must not let it run, so the requests are sent from here.
void flushWindowSystem()
{
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        xcb_flush(x11->connection());
}

} // namespace

WindowHiddenForGrab::WindowHiddenForGrab(QWidget& window, X11Screen* screen) : window_(window)
{
    window_.showMinimized();
    // On other platforms the window is not on the screen the grab reads.
    if (!screen || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    flushWindowSystem();
    const auto id = static_cast<std::uint32_t>(window_.winId());
    if (screen->hasWindowManager() && screen->waitUntilHidden(id, kIconifyLimit))
        return;
    // Nobody iconified the window: it is withdrawn so that the grab cannot show it.
    window_.hide();
    flushWindowSystem();
    screen->waitUntilHidden(id, kIconifyLimit);
}

WindowHiddenForGrab::~WindowHiddenForGrab() { restore(); }

void WindowHiddenForGrab::restore()
{
    if (restored_)
        return;
    restored_ = true;
    window_.showNormal();
}
