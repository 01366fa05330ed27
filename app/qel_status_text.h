#pragma once
// The status line helper and the screen grabber.

#include <memory>
#include <string>

#include "bitmap.h"
#include "result.h"

class QStatusBar;
class QLabel;
class ScreenReader;

// Where ShowStatusText writes: the main window's status bar and its text.
void setStatusTextTarget(QStatusBar* bar, QLabel* text);

// Sets the status text, repaints the status bar at once so the text is really on
// screen, then pauses 399 ms.
void ShowStatusText(std::string text);

// Grabs the top-left 1024 x 768 of the whole screen into a buffer that is made once and
// reused by every grab.
//
// The global grabber is built by static construction, before the application object
// exists, and destroyed after it is gone. So construction only makes the buffer, the
// screen is first reached at the first grab, and destruction touches nothing of Qt.
class QelScreen {
public:
    QelScreen();
    ~QelScreen();
    QelScreen(const QelScreen&) = delete;
    QelScreen& operator=(const QelScreen&) = delete;

    // Replaces the buffer with a new 1024 x 768 bitmap at 24 bits per pixel.
    void CreateBuffer();
    // Chooses how the screen is read unless that is done already (the X server, or the
    // desktop portal under Wayland); fails with the reason when no screen can be read.
    hexopal::Status Connect();
    bool Connected() const { return ScreenCanvas != nullptr; }
    // One block read of the screen into the buffer. On failure the buffer keeps the
    // last grab.
    hexopal::Status Grab();
    // What the picture copies from: the buffer, holding the last grab (black before
    // the first one). The buffer exists from construction to destruction.
    const hexopal::Bitmap& GetCanvas() const { return *Buffer; }
    // From now on grabs read this screen (tests give a portal of their own).
    void ReadWith(std::unique_ptr<ScreenReader> screen);
    // The screen the grabs read, or null until the first connection.
    ScreenReader* Screen() const { return ScreenCanvas.get(); }

private:
    std::unique_ptr<ScreenReader> ScreenCanvas;
    std::unique_ptr<hexopal::Bitmap> Buffer;
};

extern QelScreen ScreenGrabber;
