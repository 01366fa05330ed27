// "Copy Screen" and "Test - FOR".
#include <QApplication>

#include "base/messages.h"
#include "screen/screen_grabber.h"
#include "screen/screen_image.h"
#include "window/error_display.h"
#include "window/screen_menu.h"
#include "window/status_line.h"
#include "window/tform1.h"

void TForm1::Button1Click()
{
    // The picture stays as it was unless the grab gives the screen.
    if (!screenMenu_->grabOutOfTheWay([] { return ScreenGrabber.Grab(); }))
        return;
    const hexopal::Bitmap& source = ScreenGrabber.GetCanvas();
    // The size only: the picture keeps its pixel format and the copy converts to it.
    unwrap(picture_.setWidth(kGrabWidth));
    unwrap(picture_.setHeight(kGrabHeight));
    unwrap(picture_.copyRect(kGrabRect, source, kGrabRect));
    picture_.setScreenOrigin(hexopal::Point{0, 0});
    pictureRedrawn();
}

void TForm1::Button2Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    statusLine_->show(QString::fromLatin1(hexopal::kStatusTestFor));
    QApplication::restoreOverrideCursor();
    statusLine_->show(QString::fromLatin1(hexopal::kStatusReady));
}
