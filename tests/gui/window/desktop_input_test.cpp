// The desktop extras driven as a user drives them: real key presses, wheel turns and
// pointer moves through the X server, and the clipboard shared with xclip.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "snippets/colour_text.h"
#include "support/desktop_fixture.h"
#include "support/png_bytes.h"
#include "window/desktop_extras.h"

using namespace hexopal;

using X11DesktopNudge = ShownForm;

TEST_F(X11DesktopNudge, ArrowsMoveThePickAndTheEdgesStopIt)
{
    form->picture().replace(testPicture(30, 20));
    ASSERT_TRUE(clickAt(image(), middleOf(2, 1)));
    until([&] { return picked() == "2,1"; });
    ASSERT_EQ(picked(), "2,1");
    ASSERT_EQ(QApplication::focusWidget(), image()); // the press gave Image1 the focus

    struct Step {
        const char* keys;
        int x, y;
    };
    // clang-format off
    const Step steps[] = {
        {"Right", 3, 1},        {"Left Left Left", 0, 1}, {"Left", 0, 1},        {"Up", 0, 0},
        {"Up", 0, 0},           {"shift+Right", 10, 0},   {"shift+Right shift+Right", 29, 0},
        {"Right", 29, 0},       {"shift+Down", 29, 10},   {"shift+Down", 29, 19}, {"Down", 29, 19},
        {"shift+Left", 19, 19}, {"shift+Up", 19, 9},
    };
    // clang-format on
    for (const Step& s : steps) {
        SCOPED_TRACE(s.keys);
        ASSERT_TRUE(pressKeys(s.keys));
        const QString expected = QString("%1,%2").arg(s.x).arg(s.y);
        until([&] { return picked() == expected; });
        EXPECT_EQ(picked(), expected);
        EXPECT_EQ(LastPickX, s.x);
        EXPECT_EQ(LastPickY, s.y);
        EXPECT_EQ(form->ui.Edit_color->text().toInt(), testColour(s.x, s.y));
        EXPECT_EQ(form->ui.Edit_R->text().toInt(), s.x);
        EXPECT_EQ(form->ui.ShapeColorA->brushColour(), testColour(s.x, s.y));
        // "Catch colors" is checked: the grid follows, its middle cell the point.
        EXPECT_EQ(form->ui.cell({5, 5})->brushColour(), testColour(s.x, s.y));
        EXPECT_EQ(NeighbourCoords[cellIndex({5, 5})], (Point{s.x, s.y}));
    }
    EXPECT_TRUE(pauses.empty()) << "a nudge never waits";
    EXPECT_EQ(form->statusText()->text(), "Ready");
}

TEST_F(X11DesktopNudge, NothingMovesBeforeAPickAndTheViewFollowsThePoint)
{
    form->picture().replace(testPicture(1024, 768));
    image()->setFocus();
    ASSERT_TRUE(pressKeys("Right"));
    EXPECT_TRUE(form->ui.Edit_x->text().isEmpty());

    // A pick at the right edge of what is shown, then nudges past it: the view scrolls.
    const int lastShown = box()->viewport()->width() - 2;
    ASSERT_TRUE(clickAt(image(), middleOf(lastShown, 5)));
    until([&] { return form->ui.Edit_x->text().toInt() == lastShown; });
    ASSERT_EQ(form->ui.Edit_x->text().toInt(), lastShown);
    ASSERT_TRUE(pressKeys("shift+Right shift+Right shift+Right"));
    until([&] { return form->ui.Edit_x->text().toInt() == lastShown + 30; });
    EXPECT_EQ(form->ui.Edit_x->text().toInt(), lastShown + 30);
    const QRect shown(QPoint(box()->horizontalScrollBar()->value(), box()->verticalScrollBar()->value()),
                      box()->viewport()->size());
    EXPECT_GT(box()->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(shown.contains(image()->pixelRect({lastShown + 30, 5}))) << shown.x();
}

using X11DesktopZoom = ShownForm;

// Ctrl+wheel steps through 1x to 16x about the pointer: the picture point under the
// pointer stays under it, and a press there still picks it.
TEST_F(X11DesktopZoom, CtrlWheelZoomsAboutThePointer)
{
    form->picture().replace(testPicture(1024, 768));
    const QPoint pointerInViewport(200, 150);
    const QPointF under = QPointF(pointerInViewport) + QPointF(0.5, 0.5);
    ASSERT_TRUE(movePointer(box()->viewport(), under));
    const Point target = image()->picturePoint(image()->mapFrom(box()->viewport(), under));

    for (int expected : {2, 4, 8, 16, 16}) {
        ASSERT_TRUE(xdotool({"keydown", "ctrl", "click", "4", "keyup", "ctrl"}));
        until([&] { return image()->zoom() == expected; });
        EXPECT_EQ(image()->zoom(), expected);
        EXPECT_EQ(image()->size(), QSize(1024 * expected, 768 * expected));
        EXPECT_EQ(image()->picturePoint(image()->mapFrom(box()->viewport(), under)), target) << expected;
    }
    ASSERT_TRUE(xdotool({"click", "1"}));
    until([&] { return !form->ui.Edit_x->text().isEmpty(); });
    EXPECT_EQ(picked(), QString("%1,%2").arg(target.x).arg(target.y));
    EXPECT_EQ(form->ui.Edit_color->text().toInt(), testColour(target.x, target.y));

    for (int expected : {8, 4, 2, 1, 1}) {
        ASSERT_TRUE(xdotool({"keydown", "ctrl", "click", "5", "keyup", "ctrl"}));
        until([&] { return image()->zoom() == expected; });
        EXPECT_EQ(image()->zoom(), expected);
    }
    EXPECT_EQ(image()->size(), QSize(1024, 768));
    // A wheel without Ctrl scrolls as before.
    ASSERT_TRUE(xdotool({"click", "5"}));
    until([&] { return box()->verticalScrollBar()->value() > 0; });
    EXPECT_EQ(image()->zoom(), 1);
    EXPECT_GT(box()->verticalScrollBar()->value(), 0);
}

TEST_F(X11DesktopZoom, KeysZoomInOutAndBack)
{
    form->picture().replace(testPicture(64, 64));
    ASSERT_TRUE(clickAt(image(), middleOf(3, 3)));
    until([&] { return picked() == "3,3"; });
    struct Step {
        const char* keys;
        int zoom;
    };
    const Step steps[] = {{"ctrl+plus", 2},
                          {"ctrl+equal", 4},
                          {"ctrl+plus", 8},
                          {"ctrl+minus", 4},
                          {"ctrl+0", 1},
                          {"ctrl+minus", 1},
                          {"ctrl+plus ctrl+plus ctrl+plus ctrl+plus ctrl+plus", 16}};
    for (const Step& s : steps) {
        ASSERT_TRUE(pressKeys(s.keys));
        until([&] { return image()->zoom() == s.zoom; });
        EXPECT_EQ(image()->zoom(), s.zoom) << s.keys;
    }
    // The pick itself is untouched by zooming.
    EXPECT_EQ(picked(), "3,3");
}

TEST_F(X11DesktopZoom, MagnifiedViewRepeatsPixelsWithAFaintGridFromEight)
{
    Bitmap b = Bitmap::create(4, 4, PixelFormat::Bits24).value();
    b.fill({0, 0, 4, 4}, makeTColor(0, 0, 255));
    b.setPixel(1, 1, makeTColor(255, 0, 0));
    form->picture().replace(std::move(b));
    for (int zoom : {2, 4, 8, 16}) {
        SCOPED_TRACE(zoom);
        form->desktopExtras().zoom(zoom, QPointF(0, 0));
        const QImage shot = image()->grab(QRect(0, 0, 4 * zoom, 4 * zoom)).toImage();
        const qreal r = shot.devicePixelRatio();
        auto at = [&](qreal x, qreal y) { return shot.pixelColor(int(x * r), int(y * r)); };
        // Every point inside the square of (1, 1), away from its edges, is pure red.
        for (qreal d : {0.25, 0.5, 0.75})
            EXPECT_EQ(at(zoom * (1 + d), zoom * (1 + d)), QColor(255, 0, 0));
        EXPECT_EQ(at(zoom * 2.5, zoom * 1.5), QColor(0, 0, 255));
        const QColor edge = at(zoom * 2, zoom * 2.5); // on the line between two blue pixels
        if (zoom >= 8) {
            EXPECT_NE(edge, QColor(0, 0, 255)) << "grid line expected";
            EXPECT_GT(edge.blue(), 128) << "the grid is faint";
        } else {
            EXPECT_EQ(edge, QColor(0, 0, 255));
        }
    }
}

using X11DesktopLiveReadout = ShownForm;

TEST_F(X11DesktopLiveReadout, FollowsThePointerBesideTheStatusText)
{
    form->picture().replace(testPicture(100, 50));
    form->statusText()->setText("Ok save to /tmp/x.bmp");
    ASSERT_TRUE(movePointer(image(), middleOf(7, 3)));
    until([&] { return !form->desktopExtras().liveReadout()->text().isEmpty(); });
    EXPECT_EQ(form->desktopExtras().liveReadout()->text(),
              QString("X: 7  Y: 3  TColor: %1  #070324").arg(testColour(7, 3)));
    ASSERT_TRUE(movePointer(image(), middleOf(99, 49)));
    until([&] { return form->desktopExtras().liveReadout()->text().startsWith("X: 99"); });
    EXPECT_TRUE(form->desktopExtras().liveReadout()->text().startsWith("X: 99  Y: 49  TColor: "));
    // Past the picture's edge and outside Image1 the field is empty.
    ASSERT_TRUE(movePointer(image(), middleOf(100, 10)));
    until([&] { return form->desktopExtras().liveReadout()->text().isEmpty(); });
    EXPECT_TRUE(form->desktopExtras().liveReadout()->text().isEmpty());
    ASSERT_TRUE(movePointer(image(), middleOf(7, 3)));
    until([&] { return !form->desktopExtras().liveReadout()->text().isEmpty(); });
    ASSERT_TRUE(movePointer(form->ui.Button5, QPointF(5, 5)));
    until([&] { return form->desktopExtras().liveReadout()->text().isEmpty(); });
    EXPECT_TRUE(form->desktopExtras().liveReadout()->text().isEmpty());

    // The field sits on the right of the status bar; the status text is never touched.
    EXPECT_EQ(form->statusText()->text(), "Ok save to /tmp/x.bmp");
    EXPECT_GT(form->desktopExtras().liveReadout()->geometry().left(), form->statusText()->geometry().right());
    EXPECT_EQ(form->ui.Edit_x->text(), ""); // moving picks nothing
}

// Scrolling under a pointer that rests, or a new picture under it, changes the pixel
// there: the field follows without a move.
TEST_F(X11DesktopLiveReadout, FollowsScrollingAndNewPicturesUnderARestingPointer)
{
    form->picture().replace(testPicture(1024, 768));
    const QPointF under(200.5, 150.5);
    ASSERT_TRUE(movePointer(box()->viewport(), under));
    auto expected = [&] {
        const Point p = image()->picturePoint(image()->mapFrom(box()->viewport(), under));
        return QString("X: %1  Y: %2  TColor: %3  ").arg(p.x).arg(p.y).arg(testColour(p.x, p.y));
    };
    until([&] { return form->desktopExtras().liveReadout()->text().startsWith(expected()); });
    EXPECT_TRUE(form->desktopExtras().liveReadout()->text().startsWith(expected()))
        << form->desktopExtras().liveReadout()->text().toStdString();

    ASSERT_TRUE(xdotool({"click", "5"}));
    until([&] { return box()->verticalScrollBar()->value() > 0; });
    ASSERT_GT(box()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(form->desktopExtras().liveReadout()->text().startsWith(expected()))
        << form->desktopExtras().liveReadout()->text().toStdString();

    form->BitBtn12Click(); // "Clear image": teal all over
    EXPECT_TRUE(form->desktopExtras().liveReadout()->text().endsWith("  TColor: 8421376  #008080"))
        << form->desktopExtras().liveReadout()->text().toStdString();
}

TEST_F(X11DesktopLiveReadout, ShowsNothingOverAnIcon)
{
    form->picture().replace(Graphic{GraphicFormat::Icon, {0, 0, 1, 0}, 32, 32});
    const auto shown = collectMessages([&] { ASSERT_TRUE(movePointer(image(), middleOf(3, 3))); });
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(form->desktopExtras().liveReadout()->text().isEmpty());
}

using X11DesktopClipboard = ShownForm;

TEST_F(X11DesktopClipboard, CtrlVPastesAPngFromAnotherProgram)
{
    QImage png(37, 21, QImage::Format_RGB32);
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            png.setPixelColor(x, y, QColor(x * 6, y * 12, 200));
    ASSERT_TRUE(putOnClipboard(pngOf(png), "image/png"));
    box()->horizontalScrollBar()->setValue(50);
    form->ui.Button5->setFocus(); // a button, not a readout
    ASSERT_TRUE(pressKeys("ctrl+v"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->picture().width() == 37; }, 5000));

    EXPECT_EQ(form->picture().kind(), PictureKind::Bitmap);
    EXPECT_EQ(form->picture().bitmap()->format(), PixelFormat::Bits24);
    EXPECT_EQ(form->picture().height(), 21);
    EXPECT_EQ(form->picture().pixel(36, 20).value(), makeTColor(216, 240, 200));
    EXPECT_EQ(box()->horizontalScrollBar()->value(), 0);
    ASSERT_TRUE(clickAt(image(), middleOf(5, 2)));
    until([&] { return !form->ui.Edit_color->text().isEmpty(); });
    EXPECT_EQ(form->ui.Edit_color->text().toInt(), makeTColor(30, 24, 200));
}

TEST_F(X11DesktopClipboard, TextOnlyAndHugeImagesAreRefusedWithAMessage)
{
    struct Case {
        const char* what;
        QByteArray data;
        const char* type;
        const char* message;
    };
    // A PNG header of 20000 x 20000 pixels: its 24-bit bitmap would pass 1 GiB.
    QByteArray huge = pngOf(QImage(2, 2, QImage::Format_RGB32));
    patchPngSize(huge, 20000, 20000);
    // clang-format off
    const Case cases[] = {
        {"text", "just words", "UTF8_STRING", "The clipboard holds no image."},
        {"huge", huge, "image/png", "Out of memory."},
        {"damaged", QByteArray("\x89PNG\r\n\x1a\n not a png at all", 26), "image/png",
         "The image on the clipboard is not valid."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(putOnClipboard(c.data, c.type));
        activate(); // the X server's focus went nowhere when the last box closed
        image()->setFocus();
        // The paste, and its message, happen while the key is taken in.
        const auto shown = collectMessages([&] { EXPECT_TRUE(pressKeys("ctrl+v")); });
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.message);
        EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
        // The picture stays as it was.
        EXPECT_EQ(form->picture().width(), 1024);
        EXPECT_EQ(form->picture().pixel(0, 0).value(), kWhite);
    }
}

TEST_F(X11DesktopClipboard, CtrlVInAReadoutPastesNothing)
{
    ASSERT_TRUE(putOnClipboard(pngOf(QImage(5, 5, QImage::Format_RGB32)), "image/png"));
    form->ui.Edit_color->setFocus();
    ASSERT_TRUE(pressKeys("ctrl+v")); // returns once the key has been taken in
    EXPECT_EQ(form->picture().width(), 1024);
    EXPECT_TRUE(form->ui.Edit_color->text().isEmpty());
}

TEST_F(X11DesktopClipboard, EditMenuCopiesHexAndPointForOtherPrograms)
{
    form->picture().replace(testPicture(200, 200));
    QAction* hex = form->ui.EditCopyHex;
    QAction* point = form->ui.EditCopyPointColour;
    EXPECT_FALSE(hex->isEnabled()) << "nothing picked yet";
    EXPECT_FALSE(point->isEnabled());
    ASSERT_TRUE(clickAt(image(), middleOf(133, 145)));
    until([&] { return hex->isEnabled(); });
    ASSERT_TRUE(hex->isEnabled());
    const QString colour = QString::fromStdString(hexColourText(testColour(133, 145)));

    // Through the menu, as a user chooses it: open Edit, press the item.
    QMenuBar* bar = form->menuBar();
    QAction* editMenu = bar->actions().at(1);
    for (QAction* item : {hex, point}) {
        ASSERT_TRUE(clickAt(bar, QRectF(bar->actionGeometry(editMenu)).center()));
        QMenu* menu = editMenu->menu();
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 3000));
        ASSERT_TRUE(clickAt(menu, QRectF(menu->actionGeometry(item)).center()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 3000));
        const QByteArray got = clipboardText();
        if (item == hex)
            EXPECT_EQ(got, colour.toLatin1());
        else
            EXPECT_EQ(got, ("133, 145, " + colour).toLatin1());
    }
}
