// The 9 x 9 grid around the pick and the presses on its cells.
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <set>

#include "support/form_fixture.h"
#include "widgets/swatch.h"

using namespace hexopal;

class NeighbourhoodGrid : public FormTest {
protected:
    void pressCell(int row, int column, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(form->cell({row, column}), button, {}, QPoint(5, 5));
    }
    QString status() const { return form->statusText()->text(); }
};

TEST_F(NeighbourhoodGrid, PressBeforeAnyCaptureShowsZeroAndWhite)
{
    pressCell(3, 7);
    EXPECT_EQ(status(), "[X:0]--[Y:0]");
    EXPECT_EQ(text("Edit_color_point_x"), "0");
    EXPECT_EQ(text("Edit_color_point_y"), "0");
    EXPECT_EQ(text("Edit_color_point"), "16777215");
    EXPECT_EQ(form->swatch("Shape_point_color")->brushColour(), kWhite);
}

TEST_F(NeighbourhoodGrid, CellsReportThePointsAroundThePick)
{
    Bitmap b = Bitmap::create(300, 300, PixelFormat::Bits24).value();
    b.fill({0, 0, 300, 300}, kWhite);
    b.setPixel(100, 200, 0x00FF00);
    b.setPixel(97, 202, 0x123456);
    form->picture().replace(std::move(b));
    pressImage(100, 200);

    struct Case {
        int row, column, x, y;
    };
    const Case cases[] = {{1, 1, 96, 196}, {5, 5, 100, 200}, {6, 1, 96, 201},
                          {7, 2, 97, 202}, {7, 9, 104, 202}, {9, 9, 104, 204}};
    for (const Case& c : cases) {
        pressCell(c.row, c.column, c.row == 7 ? Qt::RightButton : Qt::LeftButton);
        const QString x = QString::number(c.x), y = QString::number(c.y);
        EXPECT_EQ(status(), "[X:" + x + "]--[Y:" + y + "]");
        EXPECT_EQ(text("Edit_color_point_x"), x);
        EXPECT_EQ(text("Edit_color_point_y"), y);
    }
    pressCell(5, 5);
    EXPECT_EQ(text("Edit_color_point"), "65280");
    pressCell(7, 2);
    EXPECT_EQ(text("Edit_color_point"), QString::number(0x123456));
    EXPECT_EQ(form->swatch("Shape_point_color")->brushColour(), 0x123456);
    // Every press pauses once, after its status text.
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>(8, std::chrono::milliseconds(399)));
}

TEST_F(NeighbourhoodGrid, PickAtTheCornerGivesMinusOneOutside)
{
    pressImage(0, 0);
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c) {
            const bool outside = r < 5 || c < 5;
            EXPECT_EQ(form->cell({r, c})->brushColour(), outside ? kNoColour : kWhite) << r << c;
        }
    pressCell(1, 1);
    EXPECT_EQ(status(), "[X:-4]--[Y:-4]");
    EXPECT_EQ(text("Edit_color_point_x"), "-4");
    EXPECT_EQ(text("Edit_color_point"), "-1");
    EXPECT_EQ(form->swatch("Shape_point_color")->brushColour(), kNoColour);
}

TEST_F(NeighbourhoodGrid, PickAtTheFarCornerRecordsPointsBeyondThePicture)
{
    pressImage(1023, 767);
    EXPECT_EQ(form->cell({6, 5})->brushColour(), kNoColour);
    EXPECT_EQ(form->cell({5, 6})->brushColour(), kNoColour);
    EXPECT_EQ(form->cell({5, 5})->brushColour(), kWhite);
    pressCell(9, 9);
    EXPECT_EQ(status(), "[X:1027]--[Y:771]");
}

TEST_F(NeighbourhoodGrid, UncheckedCatchColorsKeepsTheEarlierCapture)
{
    pressImage(100, 200);
    form->control<QCheckBox>("CheckBox_catch_color")->setChecked(false);
    pressImage(300, 300);
    pressCell(1, 1);
    EXPECT_EQ(status(), "[X:96]--[Y:196]");
    EXPECT_EQ(text("Edit_x"), "300");
}

// The status text is really painted before the pause begins.
TEST_F(NeighbourhoodGrid, StatusTextIsPaintedBeforeThePause)
{
    form->show();
    // On Wayland a window is drawn only once the compositor has configured it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QString painted;
    struct PaintSpy : QObject {
        QString* painted;
        QLabel* label;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                *painted = label->text();
            return false;
        }
    } spy;
    spy.painted = &painted;
    spy.label = form->statusText();
    form->statusText()->installEventFilter(&spy);
    QString paintedAtPause;
    onPause = [&] { paintedAtPause = painted; };

    pressImage(10, 10);
    pressCell(2, 3);
    EXPECT_EQ(paintedAtPause, "[X:8]--[Y:7]");
    form->statusText()->removeEventFilter(&spy);
}

TEST(SwatchLook, MinusOneLooksUnlikeAnyRealColour)
{
    Swatch s(nullptr, Swatch::Border::Solid, kNoColour);
    s.resize(12, 12);
    const QImage shot = s.grab().toImage();
    std::set<QRgb> colours;
    for (int y = 1; y < 11; ++y)
        for (int x = 1; x < 11; ++x)
            colours.insert(shot.pixel(x, y));
    // A hatch: more than one colour inside, so neither plain black nor plain white.
    EXPECT_GT(colours.size(), 1u);
}
