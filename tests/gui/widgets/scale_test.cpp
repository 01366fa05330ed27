// At any screen scale a press picks the picture pixel under the pointer and Image1
// shows one picture pixel per logical pixel. Run at QT_SCALE_FACTOR 2 and 1.5.
#include <QPixmap>

#include "support/form_fixture.h"
#include "widgets/picture_view.h"

using namespace hexopal;

using ScalePick = FormTest;

TEST_F(ScalePick, PressAnywhereInsideAPixelPicksThatPixel)
{
    const qreal ratio = form->image()->devicePixelRatioF();
    ASSERT_TRUE(ratio == 2.0 || ratio == 1.5) << "runs only with QT_SCALE_FACTOR set, got " << ratio;

    Bitmap b = Bitmap::create(40, 30, PixelFormat::Bits24).value();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            b.setPixel(x, y, makeTColor(static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 8), 7));
    form->picture().replace(std::move(b));

    // Logical positions inside a pixel's square, as a fractional scale delivers them.
    for (QPointF at : {QPointF(12.0, 7.0), QPointF(12.4, 7.9), QPointF(12.99, 7.5)}) {
        QMouseEvent press(QEvent::MouseButtonPress, at, form->image()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(form->image(), &press);
        EXPECT_EQ(form->ui.Edit_x->text(), "12") << at.x();
        EXPECT_EQ(form->ui.Edit_y->text(), "7") << at.y();
        EXPECT_EQ(form->ui.Edit_color->text().toInt(), makeTColor(72, 56, 7));
    }
}

TEST_F(ScalePick, ImageShowsOnePicturePixelPerLogicalPixel)
{
    Bitmap b = Bitmap::create(4, 2, PixelFormat::Bits24).value();
    b.fill({0, 0, 4, 2}, 0x0000FF);
    b.setPixel(1, 0, 0xFF0000);
    form->picture().replace(std::move(b));
    form->resize(1200, 900);
    const QImage shot = form->image()->grab(QRect(0, 0, 8, 4)).toImage();
    const qreal ratio = shot.devicePixelRatio();
    auto at = [&](qreal lx, qreal ly) {
        return shot.pixelColor(static_cast<int>(lx * ratio), static_cast<int>(ly * ratio));
    };
    EXPECT_EQ(at(0.5, 0.5), QColor(255, 0, 0)); // picture pixel (0, 0): red
    EXPECT_EQ(at(1.5, 0.5), QColor(0, 0, 255)); // (1, 0): blue, exactly one logical pixel to the right
    EXPECT_EQ(at(2.5, 1.5), QColor(255, 0, 0));
    EXPECT_NE(at(4.5, 0.5), QColor(255, 0, 0)); // past the picture: background
}

// The window's first paint draws the initial picture white without making its pixels;
// drawn again once they are made, it looks the same, to its last row and column.
static void expectInitialPictureDrawnWhite(TForm1& form)
{
    form.resize(1200, 900);
    const QRect corner(1016, 760, 12, 12); // the picture's corner and the background past it
    const QImage first = form.image()->grab(corner).toImage();
    EXPECT_TRUE(form.picture().initialStillUnmade()) << "drawing made the initial picture's pixels";
    ASSERT_TRUE(form.picture().drawingAccess());
    EXPECT_FALSE(form.picture().initialStillUnmade());
    form.picture().setFillColour(kWhite); // a change, so the view draws the pixels themselves
    form.picture().fill({0, 0, 1, 1});
    const QImage made = form.image()->grab(corner).toImage();
    EXPECT_EQ(first, made);
    const qreal ratio = first.devicePixelRatio();
    EXPECT_EQ(first.pixelColor(static_cast<int>(7.5 * ratio), static_cast<int>(7.5 * ratio)), QColor(Qt::white));
}

TEST_F(ScalePick, TheInitialPictureIsDrawnWhiteBeforeItsPixelsAreMade) { expectInitialPictureDrawnWhite(*form); }

using InitialPicture = FormTest;
TEST_F(InitialPicture, IsDrawnWhiteBeforeItsPixelsAreMade) { expectInitialPictureDrawnWhite(*form); }
