#pragma once
// The main window shown on a real X server, with a picture whose every pixel has a
// colour of its own, for the tests that drive it through xdotool and xclip.

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "support/desktop_input_driver.h"
#include "support/form_fixture.h"
#include "widgets/picture_view.h"

// The colour of (x, y) in the test picture: no two pixels of a 256 x 256 corner alike.
inline hexopal::TColor testColour(int x, int y)
{
    return hexopal::makeTColor(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                               static_cast<std::uint8_t>(x * 3 + y * 5));
}

inline hexopal::Bitmap testPicture(int width, int height)
{
    hexopal::Bitmap b = hexopal::Bitmap::create(width, height, hexopal::PixelFormat::Bits24).value();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.setPixel(x, y, testColour(x, y));
    return b;
}

class ShownForm : public FormTest {
protected:
    void SetUp() override
    {
        if (const QString missing = missingInputTools(); !missing.isEmpty())
            GTEST_SKIP() << "needs " << missing.toStdString();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
        FormTest::SetUp();
        form->show();
        activate();
    }

    // Gives the window the X server's keyboard focus, which xdotool's keys go to.
    void activate()
    {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Waits until the window shows the effect of input sent through the X server,
    // which arrives a little after the tool that sent it has ended.
    template <typename Condition> static void until(Condition condition) { (void)QTest::qWaitFor(condition, 3000); }

    PictureView* image() const { return form->image(); }
    QScrollArea* box() const { return form->scrollBox(); }
    // The middle of a picture pixel's square in the view.
    QPointF middleOf(int x, int y) const { return QRectF(image()->pixelRect({x, y})).center(); }
    QString picked() const { return text("Edit_x") + "," + text("Edit_y"); }
};
