// "Copy Screen" and "Test - FOR".
#include "window/tform1.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <optional>

#include "base/messages.h"
#include "screen/screen_grabber.h"
#include "screen/screen_image.h"
#include "screen/screen_window_hiding.h"
#include "widgets/picture_view.h"
#include "window/error_display.h"
#include "window/pause.h"

namespace {
// Time for the window to get out of the way and for other programs to finish drawing.
constexpr std::chrono::milliseconds kGrabPause{1300};
} // namespace

void TForm1::Button1Click()
{
    // A screen that cannot be read fails here, before the window is hidden and the
    // pause, and the picture stays as it was.
    unwrap(ScreenGrabber.Connect());
    std::optional<WindowHiddenForGrab> hidden;
    if (ui.CheckBox_hide->isChecked())
        hidden.emplace(*this, ScreenGrabber.Screen());
    pauseFor(kGrabPause);
    if (hexopal::Status grabbed = ScreenGrabber.Grab(); !grabbed) {
        // The user said no to the portal's question: no error, only a note of it.
        if (grabbed.error().kind == hexopal::ErrorKind::Cancelled) {
            statusText()->setText(QString::fromLatin1(hexopal::kScreenshotCancelled));
            return;
        }
        unwrap(grabbed);
    }
    const hexopal::Bitmap& source = ScreenGrabber.GetCanvas();
    // The size only: the picture keeps its pixel format and the copy converts to it.
    unwrap(picture_.setWidth(kGrabWidth));
    unwrap(picture_.setHeight(kGrabHeight));
    unwrap(picture_.copyRect(kGrabRect, source, kGrabRect));
    if (hidden)
        hidden->restore();
    pictureRedrawn();
}

void TForm1::Button2Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    statusText()->setText(QString::fromLatin1(hexopal::kStatusTestFor));
    QApplication::restoreOverrideCursor();
    statusText()->setText(QString::fromLatin1(hexopal::kStatusReady));
}
