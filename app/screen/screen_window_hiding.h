#pragma once
// Keeps the main window out of a screen grab: minimised for the grab, back in the
// normal state afterwards.

#include <chrono>

class QWidget;
class X11Screen;

// How long a window manager may take to iconify the window before the window is
// withdrawn instead.
inline constexpr std::chrono::milliseconds kIconifyLimit{1000};

class WindowHiddenForGrab {
public:
    // Minimises the window. On the X screen that the grab reads, the request is flushed
    // to the server at once and the window is waited for until it is really off the
    // screen; where no window manager iconifies it, it is withdrawn. No Qt events are
    // handled meanwhile. The screen may be null when the grab reads no X screen.
    WindowHiddenForGrab(QWidget& window, X11Screen* screen);
    // Restores the window also when the grab failed, so it never stays out of reach.
    ~WindowHiddenForGrab();
    WindowHiddenForGrab(const WindowHiddenForGrab&) = delete;
    WindowHiddenForGrab& operator=(const WindowHiddenForGrab&) = delete;

    // Shows the window in the normal state, even if it was maximised before.
    void restore();

private:
    QWidget& window_;
    bool restored_ = false;
};
