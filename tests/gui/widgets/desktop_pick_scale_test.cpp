// A press picks the picture pixel under the pointer at every zoom, at screen scale
// factors 1, 1.5 and 2 (run under Xvfb at each, see tests/CMakeLists.txt). The
// press comes from the X server at exact device pixels: the first and the last
// device pixel of each pixel's square on the screen must both pick that pixel.
#include <cmath>

#include "image/view_zoom.h"
#include "support/desktop_fixture.h"
#include "window/desktop_extras.h"

using namespace hexopal;

namespace {

// Where the X server has the window: device pixels of the root window.
QPoint nativeOrigin(QWidget* window) { return windowOrigin(QString::number(window->winId())); }

} // namespace

using X11ZoomPick = ShownForm;

TEST_F(X11ZoomPick, FirstAndLastDevicePixelOfEverySquarePickIt)
{
    form->picture().replace(testPicture(64, 64));
    const qreal ratio = form->devicePixelRatioF();
    SCOPED_TRACE(ratio);
    const QPoint origin = nativeOrigin(form.get());

    for (int zoom : kZoomFactors) {
        form->desktopExtras().zoom(zoom, QPointF(0, 0));
        // The scroll box lays the bigger picture out when its events have been handled.
        until([&] { return image()->size() == QSize(64 * zoom, 64 * zoom); });
        ASSERT_EQ(box()->horizontalScrollBar()->value(), 0);
        // Qt turns a device position in the window into a logical one by dividing by
        // the scale, so these are the device pixels whose logical place lies in the square.
        const QPointF offset = image()->mapTo(form.get(), QPointF(0, 0));
        for (Point p : {Point{0, 0}, Point{3, 2}, Point{17, 9}}) {
            const QRect square = image()->pixelRect(p);
            auto first = [&](qreal logical, qreal shift) {
                return static_cast<int>(std::ceil((logical + shift) * ratio));
            };
            const QPoint corners[] = {
                {first(square.left(), offset.x()), first(square.top(), offset.y())},
                {first(square.left() + square.width(), offset.x()) - 1,
                 first(square.top() + square.height(), offset.y()) - 1},
            };
            for (QPoint device : corners) {
                ASSERT_TRUE(clickAtDevice(origin + device));
                until([&] { return !form->ui.Edit_x->text().isEmpty() && picked() != "40,40"; });
                EXPECT_EQ(picked(), QString("%1,%2").arg(p.x).arg(p.y))
                    << "zoom " << zoom << " device " << device.x() << "," << device.y();
                EXPECT_EQ(form->ui.Edit_color->text().toInt(), testColour(p.x, p.y));
                // A different pixel first, so the next press must pick anew.
                form->Image1MouseDown(Qt::LeftButton, {}, 40, 40);
            }
        }
    }
}
