#pragma once
// Keeps the main window out of a screen grab: off the screen for the grab, back in the
// normal state afterwards.

#include <chrono>

class QWidget;
class ScreenReader;
class X11Screen;

// How long a window manager may take to iconify the window before the window is
// withdrawn instead.
inline constexpr std::chrono::milliseconds kIconifyLimit{1000};

// How long a Wayland compositor is given to draw the screen again without the window
// once the window's surface is gone: a few frames at any usual rate.
inline constexpr std::chrono::milliseconds kCompositorRedraw{150};

class WindowHiddenForGrab {
public:
    // On the X screen that the grab reads, the window is minimised, the request flushed
    // to the server at once and the window waited for until it is really off the
    // screen; where no window manager iconifies it, it is withdrawn. No Qt events are
    // handled meanwhile.
    // Where the desktop portal takes the grab (Wayland, XWayland) the window is
    // withdrawn, since a compositor may ignore a minimise request (sway does); then the
    // compositor is given time to draw the screen without it, taking no user input.
    // The screen may be null when the grab reads no screen.
    WindowHiddenForGrab(QWidget& window, ScreenReader* screen);
    // Restores the window also when the grab failed, so it never stays out of reach.
    ~WindowHiddenForGrab();
    WindowHiddenForGrab(const WindowHiddenForGrab&) = delete;
    WindowHiddenForGrab& operator=(const WindowHiddenForGrab&) = delete;

    // Shows the window in the normal state, even if it was maximised before.
    void restore();

private:
    void hideOnX11(X11Screen& screen);
    void hideFromCompositor();

    QWidget& window_;
    bool restored_ = false;
};
