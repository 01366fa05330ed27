// The whole picture, whatever its size: the picture window, picks and nudges there,
// and "Find POINT" over the whole picture. Image1 keeps showing the top-left 1024 x 768.
#include <QCloseEvent>
#include <QLabel>
#include <QScrollArea>

#include "base/decimal.h"
#include "base/error_text.h"
#include "base/messages.h"
#include "image/view_zoom.h"
#include "search/colour_search.h"
#include "widgets/picture_view.h"
#include "widgets/swatch.h"
#include "window/error_display.h"
#include "window/hourglass.h"
#include "window/picture_window.h"
#include "window/tform1.h"

bool outsideImage1(hexopal::Point point) { return point.x >= PictureView::kWidth || point.y >= PictureView::kHeight; }

void TForm1::ActionPictureWindowExecute()
{
    if (!pictureWindow_) {
        pictureWindow_ = std::make_unique<PictureWindow>(picture_);
        PictureView* view = pictureWindow_->view();
        connect(view, &PictureView::pressed, this, [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
            runHandler(this, [&] { PictureWindowMouseDown(b, m, x, y); });
        });
        connect(view, &PictureView::nudged, this,
                [this](int dx, int dy) { runHandler(this, [&] { PictureWindowKeyNudge(dx, dy); }); });
        // The commands that go over the whole picture work from there too.
        for (QAction* command : {ui.ActionPictureWindow, ui.ActionFindInWholePicture, ui.ActionCheckTest,
                                 ui.ActionNextMatch, ui.ActionPreviousMatch})
            pictureWindow_->addAction(command);
        if (const CheckOverlay* overlay = ui.Image1->checkOverlay())
            view->setCheckOverlay(std::make_shared<CheckOverlay>(*overlay));
    }
    if (pick_)
        pictureWindow_->view()->setMarkedPoint(pick_->point);
    pictureWindow_->show();
    pictureWindow_->raise();
    pictureWindow_->activateWindow();
    // The arrow keys move the pick from the start.
    pictureWindow_->view()->setFocus(Qt::OtherFocusReason);
}

void TForm1::PictureWindowMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int X, int Y)
{
    clearCheckMarks(); // as after a press on Image1
    Image1MouseDown(button, modifiers, X, Y);
}

void TForm1::PictureWindowKeyNudge(int dx, int dy)
{
    const hexopal::Bitmap* bitmap = picture_.bitmap();
    if (!pick_ || bitmap == nullptr || !pictureWindow_)
        return;
    const auto to = hexopal::nudgedPoint(pick_->point, dx, dy, bitmap->width(), bitmap->height());
    if (!to)
        return;
    clearCheckMarks(); // a nudge is a press elsewhere
    Image1MouseDown(Qt::NoButton, Qt::NoModifier, to->x, to->y);
}

void TForm1::followPick()
{
    if (!pictureWindow_)
        return;
    const hexopal::Point pick{LastPickX, LastPickY};
    pictureWindow_->view()->setMarkedPoint(pick);
    if (pictureWindow_->isVisible())
        pictureWindow_->showPixel(pick);
}

void TForm1::showInPictureWindow(hexopal::Point point)
{
    if (!pictureWindow_ || !pictureWindow_->isVisible())
        ActionPictureWindowExecute();
    pictureWindow_->showPixel(point);
}

void TForm1::pictureRedrawn()
{
    ui.Image1->pictureChanged();
    if (pictureWindow_)
        pictureWindow_->view()->pictureChanged();
}

void TForm1::setCheckMarks(std::shared_ptr<const CheckOverlay> overlay)
{
    if (pictureWindow_)
        pictureWindow_->view()->setCheckOverlay(overlay);
    ui.Image1->setCheckOverlay(std::move(overlay));
}

void TForm1::clearCheckMarks()
{
    ui.Image1->clearCheckOverlay();
    if (pictureWindow_)
        pictureWindow_->view()->clearCheckOverlay();
}

// "Find POINT" over the whole picture, into the same readouts; a point that Image1
// does not show is shown in the picture window.
void TForm1::ActionFindInWholePictureExecute()
{
    const Hourglass hourglass;
    const hexopal::TColor wanted = ui.Shape_value_to_find->brushColour();
    const hexopal::Bitmap& bitmap = *unwrap(picture_.drawingAccess());
    const std::optional<hexopal::Point> found = hexopal::findColour(bitmap, wanted, hexopal::SearchArea::WholePicture);
    showFound(bitmap, found);
    if (!found)
        return;
    const std::string point = "X " + hexopal::decimal(found->x) + ", Y " + hexopal::decimal(found->y);
    QString where = QString::fromStdString(hexopal::formatMessage(hexopal::kFoundAt, point));
    if (outsideImage1(*found)) {
        showInPictureWindow(*found);
        where += u' ' + QString::fromLatin1(hexopal::kShownInPictureWindow);
    }
    statusText()->setText(where);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (pictureWindow_)
        pictureWindow_->close();
    QMainWindow::closeEvent(event);
}
