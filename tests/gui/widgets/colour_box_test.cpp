// CColorGrid1, the colour box, and "Get".
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "snippets/named_colours.h"
#include "widgets/colour_grid.h"
#include "widgets/swatch.h"
#include "window/tform1.h"

namespace {

class ColourBox : public ::testing::Test {
protected:
    ColourGrid& box() const { return *form.control<ColourGrid>("CColorGrid1"); }
    QString text(const char* name) const { return form.readout(name)->text(); }
    void get() { form.Button3Click(); } // "Get"

    void send(QEvent::Type type, int square, Qt::MouseButton button, Qt::MouseButtons held)
    {
        const QPointF at = box().squareRect(square).center();
        QMouseEvent event(type, at, box().mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&box(), &event);
    }
    void press(int square, Qt::MouseButton button) { send(QEvent::MouseButtonPress, square, button, button); }
    void moveHolding(int square, Qt::MouseButtons held) { send(QEvent::MouseMove, square, Qt::NoButton, held); }
    void release(int square, Qt::MouseButton button) { send(QEvent::MouseButtonRelease, square, button, Qt::NoButton); }
    void click(int square, Qt::MouseButton button)
    {
        press(square, button);
        release(square, button);
    }

    TForm1 form;
};

TEST_F(ColourBox, StartsWithBlackForBothAndTakesNoFocus)
{
    EXPECT_EQ(box().geometry(), QRect(574, 24, 100, 100));
    EXPECT_EQ(box().focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(box().markOf(0), "FB");
    get();
    EXPECT_EQ(text("Edit_fg"), "0");
    EXPECT_EQ(text("Edit_bg"), "0");
}

TEST_F(ColourBox, LeftPicksForegroundOtherButtonsBackground)
{
    click(7, Qt::LeftButton);
    click(8, Qt::RightButton);
    EXPECT_EQ(text("Edit_fg"), ""); // only "Get" writes the fields
    get();
    EXPECT_EQ(text("Edit_fg"), "12632256");
    EXPECT_EQ(text("Edit_bg"), "8421504");
    EXPECT_EQ(box().markOf(7), "FG");
    EXPECT_EQ(box().markOf(8), "BG");
    EXPECT_EQ(box().markOf(0), "");

    click(3, Qt::MiddleButton);
    EXPECT_EQ(box().GetBackgroundColor(), 32896);
    click(3, Qt::LeftButton);
    EXPECT_EQ(box().markOf(3), "FB");
    get();
    EXPECT_EQ(text("Edit_fg"), "32896");
    EXPECT_EQ(text("Edit_bg"), "32896");
}

TEST_F(ColourBox, DraggingCarriesThePickOfTheHeldButton)
{
    press(0, Qt::LeftButton);
    moveHolding(5, Qt::LeftButton);
    moveHolding(10, Qt::LeftButton);
    release(10, Qt::LeftButton);
    EXPECT_EQ(box().foregroundIndex(), 10);
    EXPECT_EQ(box().backgroundIndex(), 0);

    moveHolding(12, Qt::NoButton); // moving without a button picks nothing
    EXPECT_EQ(box().foregroundIndex(), 10);

    press(15, Qt::RightButton);
    moveHolding(14, Qt::RightButton);
    release(14, Qt::RightButton);
    EXPECT_EQ(box().backgroundIndex(), 14);
    EXPECT_EQ(box().foregroundIndex(), 10);
}

// The squares show the box's colours in order, and each mark stands out from its
// square, dark or light.
TEST_F(ColourBox, SquaresShowTheirColoursAndReadableMarks)
{
    click(7, Qt::LeftButton); // silver, light
    click(4, Qt::RightButton); // navy, dark
    const QImage image = box().grab().toImage();
    for (int i = 0; i < ColourGrid::kSquares; ++i) {
        const QRect square = box().squareRect(i);
        EXPECT_EQ(QColor(image.pixel(square.topLeft() + QPoint(2, 2))), toQColor(hexopal::ColourBoxColours[i])) << i;
    }
    for (int i : {7, 4}) {
        const QRect square = box().squareRect(i).adjusted(3, 3, -3, -3);
        const QColor background = toQColor(hexopal::ColourBoxColours[i]);
        int maxDifference = 0;
        for (int y = square.top(); y <= square.bottom(); ++y)
            for (int x = square.left(); x <= square.right(); ++x)
                maxDifference = std::max(maxDifference, std::abs(qGray(image.pixel(x, y)) - qGray(background.rgb())));
        EXPECT_GT(maxDifference, 100) << "mark on square " << i;
    }
}

} // namespace
