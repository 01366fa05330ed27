#pragma once
// The screen grabber: one snapshot of the top-left 1024 x 768 of the screen, kept for
// the "Copy Screen" command.

#include <memory>
#include <vector>

#include "base/result.h"
#include "image/bitmap.h"
#include "screen/screen_reader.h"

// Grabs the top-left 1024 x 768 of the whole screen into a buffer that is made once and
// reused by every grab.
//
// The global grabber is built by static construction, before the application object
// exists, and destroyed after it is gone. So construction makes nothing, the buffer is
// made at its first use, the screen is first reached at the first grab, and
// destruction touches nothing of Qt.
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
    // the first one). Once made, the buffer stays until destruction.
    const hexopal::Bitmap& GetCanvas() const;
    // The whole desktop into the desktop shot, kept for the next whole grab.
    hexopal::Status GrabDesktop();
    const DesktopShot& Desktop() const { return Desktop_; }
    // A part of the desktop in device pixels, clipped to it.
    hexopal::Result<hexopal::Bitmap> GrabArea(hexopal::Rect area);
    // The monitors as the screen lists them now.
    hexopal::Result<std::vector<Monitor>> Monitors();
    // From now on grabs read this screen (tests give a portal of their own).
    void ReadWith(std::unique_ptr<ScreenReader> screen);
    // The screen the grabs read, or null until the first connection.
    ScreenReader* Screen() const { return ScreenCanvas.get(); }

private:
    static std::unique_ptr<hexopal::Bitmap> makeBuffer();

    // How a grab reads the screen: the grabber's own connection to the X server, or the
    // desktop portal where the X server cannot see the desktop. It keeps the name of
    // the whole-screen canvas it stands for.
    std::unique_ptr<ScreenReader> ScreenCanvas;
    // Made at the first grab or read: touching its 2.3 MB at static construction slowed
    // every start, though most runs never copy the screen.
    mutable std::unique_ptr<hexopal::Bitmap> Buffer;
    DesktopShot Desktop_;
};

extern QelScreen ScreenGrabber;
