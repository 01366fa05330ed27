// The picture window driven as a user drives it, under Xvfb: real presses, keys and
// wheel turns through xdotool on pictures larger than Image1 (1920 x 1080, as most
// screenshots, and 3840 x 2160), opened from PNG files; the clipboard read by xclip.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

#include "formats/png_codec.h"
#include "support/desktop_fixture.h"
#include "support/temp_folder.h"
#include "support/x11_input.h"
#include "window/picture_window.h"
#include "window/whole_picture.h"

using namespace hexopal;

namespace {

class X11PictureWindow : public ShownForm {
protected:
    // The picture saved as a PNG file and opened as "Open image..." opens it.
    void open(const Bitmap& bitmap)
    {
        const std::string name = folder_.write("shot.png", encodePng(bitmap).value());
        form->OpenPictureFile(QString::fromStdString(name));
    }

    // F4 in the main window opens the picture window, which gets the keyboard.
    PictureWindow* openWindow()
    {
        EXPECT_TRUE(pressKeys("F4"));
        until([&] {
            return form->wholePicture().window() != nullptr && form->wholePicture().window()->isActiveWindow();
        });
        PictureWindow* window = form->wholePicture().window();
        if (window != nullptr) {
            EXPECT_TRUE(waitForKeyboard(window->view()));
        }
        return window;
    }

    // Whether the picture pixel's square lies in what the picture window shows.
    static bool shows(PictureWindow* window, Point pixel)
    {
        QScrollArea* box = window->scrollBox();
        const QRect shown(QPoint(box->horizontalScrollBar()->value(), box->verticalScrollBar()->value()),
                          box->viewport()->size());
        return shown.contains(window->view()->pixelRect(pixel));
    }

    static QPointF middleIn(PictureWindow* window, Point pixel)
    {
        return QRectF(window->view()->pixelRect(pixel)).center();
    }

    TempFolder folder_;
};

} // namespace

TEST_F(X11PictureWindow, FarCornerPicksAndTheNudgeStopsAtTheFarEdges)
{
    for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160)}) {
        SCOPED_TRACE(size.width());
        open(testPicture(size.width(), size.height()));
        activate();
        PictureWindow* window = openWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->view()->size(), size);
        QScrollArea* box = window->scrollBox();

        // The wheel scrolls the picture; then the far corner is brought into view.
        const int before = box->verticalScrollBar()->value();
        ASSERT_TRUE(movePointer(box->viewport(), QPointF(100, 100)));
        ASSERT_TRUE(xdotool({"click", "5", "click", "5"}));
        until([&] { return box->verticalScrollBar()->value() > before; });
        EXPECT_GT(box->verticalScrollBar()->value(), before);
        box->horizontalScrollBar()->setValue(box->horizontalScrollBar()->maximum());
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());

        const Point corner{size.width() - 1, size.height() - 1};
        ASSERT_TRUE(clickAt(window->view(), middleIn(window, corner)));
        until([&] { return picked() == QString("%1,%2").arg(corner.x).arg(corner.y); });
        EXPECT_EQ(picked(), QString("%1,%2").arg(corner.x).arg(corner.y));
        EXPECT_EQ(form->ui.Edit_color->text().toInt(), testColour(corner.x, corner.y));
        EXPECT_EQ(form->ui.ShapeColorA->brushColour(), testColour(corner.x, corner.y));
        EXPECT_EQ(form->ui.cell({5, 5})->brushColour(), testColour(corner.x, corner.y));
        EXPECT_EQ(LastPickX, corner.x);
        EXPECT_EQ(LastPickY, corner.y);

        // The nudge stops at the far edges, and goes back from them.
        ASSERT_TRUE(waitForKeyboard(window->view()));
        for (const char* keys : {"Right", "Down", "shift+Right shift+Down"}) {
            ASSERT_TRUE(pressKeys(keys)); // returns once the keys have been taken in
            EXPECT_EQ(picked(), QString("%1,%2").arg(corner.x).arg(corner.y)) << keys;
        }
        ASSERT_TRUE(pressKeys("shift+Left Up"));
        until([&] { return picked() == QString("%1,%2").arg(corner.x - 10).arg(corner.y - 1); });
        EXPECT_EQ(picked(), QString("%1,%2").arg(corner.x - 10).arg(corner.y - 1));
        EXPECT_EQ(form->ui.Edit_color->text().toInt(), testColour(corner.x - 10, corner.y - 1));
        EXPECT_TRUE(shows(window, {corner.x - 10, corner.y - 1}));

        // Closing it changes nothing else; the copy button beside Y then writes the
        // point the readouts show.
        window->close();
        until([&] { return !window->isVisible(); });
        EXPECT_EQ(picked(), QString("%1,%2").arg(corner.x - 10).arg(corner.y - 1));
        activate();
        ASSERT_TRUE(clickAt(form->ui.BitBtn11, QPointF(12, 12)));
        const QString copied = QString::fromUtf8(clipboardText());
        EXPECT_TRUE(copied.contains(QString("int cx=%1,cy=%2;").arg(corner.x - 10).arg(corner.y - 1)))
            << copied.toStdString();
        EXPECT_TRUE(copied.contains(QString("TColor color=(TColor)%1;").arg(form->ui.Edit_color->text())));
        EXPECT_TRUE(form->isVisible());
    }
}

TEST_F(X11PictureWindow, NudgeScrollsTheViewAlong)
{
    open(testPicture(1920, 1080));
    activate();
    PictureWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    QScrollArea* box = window->scrollBox();
    const int lastShown = box->viewport()->width() - 2;
    ASSERT_TRUE(clickAt(window->view(), middleIn(window, {lastShown, 5})));
    until([&] { return form->ui.Edit_x->text().toInt() == lastShown; });
    ASSERT_TRUE(pressKeys("shift+Right shift+Right shift+Right"));
    until([&] { return form->ui.Edit_x->text().toInt() == lastShown + 30; });
    EXPECT_EQ(form->ui.Edit_x->text().toInt(), lastShown + 30);
    EXPECT_GT(box->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(shows(window, {lastShown + 30, 5}));
}

// A check's match beyond Image1: Next match opens the picture window on it.
TEST_F(X11PictureWindow, MatchBeyondImage1IsScrolledIntoView)
{
    Bitmap picture = testPicture(1920, 1080);
    picture.fill({0, 0, 1920, 1080}, kWhite);
    for (const Point p : {Point{100, 100}, Point{1800, 1000}})
        picture.setPixel(p.x, p.y, 0x123456);
    open(picture);
    activate();
    ASSERT_TRUE(clickAt(image(), middleOf(100, 100)));
    until([&] { return picked() == "100,100"; });
    ASSERT_TRUE(pressKeys("ctrl+t"));
    until([&] { return image()->checkOverlay() != nullptr; });
    ASSERT_TRUE(pressKeys("F3"));
    until([&] { return picked() == "1800,1000" && form->wholePicture().window() != nullptr; });
    ASSERT_EQ(picked(), "1800,1000");
    PictureWindow* window = form->wholePicture().window();
    ASSERT_NE(window, nullptr);
    until([&] { return window->isVisible() && shows(window, {1800, 1000}); });
    EXPECT_TRUE(shows(window, {1800, 1000}));
    EXPECT_NE(window->view()->checkOverlay(), nullptr); // the marks show there too
    EXPECT_TRUE(form->statusText()->text().contains("picture window")) << form->statusText()->text().toStdString();
    EXPECT_EQ(form->ui.Edit_color->text().toInt(), 0x123456);
}

// A colour only the bottom-right pixel holds: "Find POINT" keeps to Image1 and does
// not find it; Find in whole picture does, into the same readouts.
TEST_F(X11PictureWindow, FindInWholePictureFindsWhatFindPointCannot)
{
    Bitmap picture = testPicture(3840, 2160);
    picture.fill({0, 0, 3840, 2160}, kWhite);
    picture.setPixel(3839, 2159, 0x00A0B0);
    open(picture);
    activate();
    PictureWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    window->scrollBox()->horizontalScrollBar()->setValue(window->scrollBox()->horizontalScrollBar()->maximum());
    window->scrollBox()->verticalScrollBar()->setValue(window->scrollBox()->verticalScrollBar()->maximum());
    ASSERT_TRUE(clickAt(window->view(), middleIn(window, {3839, 2159})));
    until([&] { return picked() == "3839,2159"; });
    window->close();
    until([&] { return !window->isVisible(); });

    activate();
    ASSERT_TRUE(clickAt(form->ui.Button6, QPointF(10, 10))); // "=>"
    until([&] { return form->ui.Shape_value_to_find->brushColour() == 0x00A0B0; });
    ASSERT_TRUE(clickAt(form->ui.Button5, QPointF(40, 12))); // "Find POINT"
    until([&] { return !form->ui.Edit_found_color->text().isEmpty(); });
    EXPECT_EQ(form->ui.Edit_found_color->text(), "NOT Found!");
    EXPECT_EQ(form->ui.Edit_found_x->text(), "---");

    ASSERT_TRUE(pressKeys("ctrl+shift+f"));
    until([&] { return form->ui.Edit_found_x->text() == "3839"; });
    EXPECT_EQ(form->ui.Edit_found_color->text().toInt(), 0x00A0B0);
    EXPECT_EQ(form->ui.Edit_found_x->text(), "3839");
    EXPECT_EQ(form->ui.Edit_found_y->text(), "2159");
    EXPECT_EQ(form->ui.ShapeColorFound->brushColour(), 0x00A0B0);
    EXPECT_EQ(form->statusText()->text(), "Found at X 3839, Y 2159. Outside Image1: shown in the picture window.");
    until([&] { return window->isVisible() && shows(window, {3839, 2159}); });
    EXPECT_TRUE(shows(window, {3839, 2159}));
}

// Closing the main window closes the picture window as well.
TEST_F(X11PictureWindow, ClosingTheMainWindowClosesIt)
{
    open(testPicture(1200, 900));
    activate();
    PictureWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    form->close();
    EXPECT_FALSE(window->isVisible());
}
