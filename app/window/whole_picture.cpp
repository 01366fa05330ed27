#include "window/whole_picture.h"

#include <QAction>

#include "base/decimal.h"
#include "base/error_text.h"
#include "base/messages.h"
#include "image/view_zoom.h"
#include "search/colour_search.h"
#include "widgets/check_overlay.h"
#include "widgets/picture_view.h"
#include "widgets/swatch.h"
#include "window/check_menu.h"
#include "window/error_display.h"
#include "window/hourglass.h"
#include "window/picture_window.h"
#include "window/status_line.h"
#include "window/tform1.h"

bool outsideImage1(hexopal::Point point) { return point.x >= PictureView::kWidth || point.y >= PictureView::kHeight; }

WholePicture::WholePicture(TForm1& form) : form_(form) { }

WholePicture::~WholePicture() = default;

void WholePicture::showWindow()
{
    if (!window_) {
        window_ = std::make_unique<PictureWindow>(form_.picture());
        PictureView* view = window_->view();
        connect(view, &PictureView::pressed, this, [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
            runHandler(&form_, [&] { pressed(b, m, x, y); });
        });
        connect(view, &PictureView::nudged, this,
                [this](int dx, int dy) { runHandler(&form_, [&] { nudged(dx, dy); }); });
        // The commands that go over the whole picture work from there too.
        const FormUi& ui = form_.ui;
        for (QAction* command : {ui.ActionPictureWindow, ui.ActionFindInWholePicture, ui.ActionCheckTest,
                                 ui.ActionNextMatch, ui.ActionPreviousMatch})
            window_->addAction(command);
        view->setCheckOverlay(form_.checkMenu().marks());
    }
    if (const auto& pick = form_.currentPick())
        window_->view()->setMarkedPoint(pick->point);
    window_->show();
    window_->raise();
    window_->activateWindow();
    // The arrow keys move the pick from the start.
    window_->view()->setFocus(Qt::OtherFocusReason);
}

void WholePicture::pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int X, int Y)
{
    form_.checkMenu().end(); // as after a press on Image1
    form_.Image1MouseDown(button, modifiers, X, Y);
}

void WholePicture::nudged(int dx, int dy)
{
    const hexopal::Bitmap* bitmap = form_.picture().bitmap();
    const auto& pick = form_.currentPick();
    if (!pick || bitmap == nullptr || !window_)
        return;
    const auto to = hexopal::nudgedPoint(pick->point, dx, dy, bitmap->width(), bitmap->height());
    if (!to)
        return;
    form_.checkMenu().end(); // a nudge is a press elsewhere
    form_.Image1MouseDown(Qt::NoButton, Qt::NoModifier, to->x, to->y);
}

void WholePicture::followPick()
{
    if (!window_)
        return;
    const hexopal::Point pick{LastPickX, LastPickY};
    window_->view()->setMarkedPoint(pick);
    if (window_->isVisible())
        window_->showPixel(pick);
}

void WholePicture::showPoint(hexopal::Point point)
{
    if (!window_ || !window_->isVisible())
        showWindow();
    window_->showPixel(point);
}

void WholePicture::pictureRedrawn()
{
    if (window_)
        window_->view()->pictureChanged();
}

void WholePicture::setCheckMarks(std::shared_ptr<const CheckOverlay> overlay)
{
    if (window_)
        window_->view()->setCheckOverlay(std::move(overlay));
}

void WholePicture::clearCheckMarks()
{
    if (window_)
        window_->view()->clearCheckOverlay();
}

void WholePicture::close()
{
    if (window_)
        window_->close();
}

// "Find POINT" over the whole picture, into the same readouts; a point that Image1
// does not show is shown in the picture window.
void WholePicture::findInWholePicture()
{
    const Hourglass hourglass;
    const hexopal::TColor wanted = form_.ui.Shape_value_to_find->brushColour();
    const hexopal::Bitmap& bitmap = *unwrap(form_.picture().drawingAccess());
    const std::optional<hexopal::Point> found = hexopal::findColour(bitmap, wanted, hexopal::SearchArea::WholePicture);
    form_.showFound(bitmap, found);
    if (!found)
        return;
    const std::string point = "X " + hexopal::decimal(found->x) + ", Y " + hexopal::decimal(found->y);
    QString where = QString::fromStdString(hexopal::formatMessage(hexopal::kFoundAt, point));
    if (outsideImage1(*found)) {
        showPoint(*found);
        where += u' ' + QString::fromLatin1(hexopal::kShownInPictureWindow);
    }
    form_.statusLine().show(where);
}
