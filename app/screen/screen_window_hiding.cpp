#include "screen/screen_window_hiding.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <xcb/xcb.h>

#include "screen/screen_portal.h"
#include "screen/screen_x11.h"

namespace {

// Qt writes its requests to the server when its event loop next runs; the handler
// must not let it run, so the requests are sent from here.
void flushWindowSystem()
{
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        xcb_flush(x11->connection());
}

// Runs Qt's own event handling, without user input, until the condition holds or the
// time is up.
void handleEventsUntil(std::chrono::milliseconds limit, const std::function<bool()>& done)
{
    if (done())
        return;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(std::chrono::milliseconds(5));
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

WindowHiddenForGrab::WindowHiddenForGrab(QWidget& window, ScreenReader* screen) : window_(window)
{
    auto* x11 = dynamic_cast<X11Screen*>(screen);
    if (x11 && QGuiApplication::platformName() == QLatin1String("xcb"))
        hideOnX11(*x11);
    else if (dynamic_cast<PortalScreen*>(screen))
        hideFromCompositor();
    else
        window_.showMinimized(); // not on the screen the grab reads, if any
}

void WindowHiddenForGrab::hideOnX11(X11Screen& screen)
{
    window_.showMinimized();
    flushWindowSystem();
    const auto id = static_cast<std::uint32_t>(window_.winId());
    if (screen.hasWindowManager() && screen.waitUntilHidden(id, kIconifyLimit))
        return;
    // Nobody iconified the window: it is withdrawn so that the grab cannot show it.
    window_.hide();
    flushWindowSystem();
    screen.waitUntilHidden(id, kIconifyLimit);
}

void WindowHiddenForGrab::hideFromCompositor()
{
    window_.hide();
    // The window's surface goes when Qt next talks to the compositor; the compositor
    // then draws the screen without it at its next frame. Nothing tells a client when
    // that frame is drawn, so it is given the time of a few.
    QWindow* handle = window_.windowHandle();
    handleEventsUntil(kIconifyLimit, [handle] { return !handle || !handle->isExposed(); });
    handleEventsUntil(kCompositorRedraw, [] { return false; });
}

WindowHiddenForGrab::~WindowHiddenForGrab() { restore(); }

void WindowHiddenForGrab::restore()
{
    if (restored_)
        return;
    restored_ = true;
    window_.showNormal();
}
