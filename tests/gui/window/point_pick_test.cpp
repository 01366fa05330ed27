// A press on Image1 picks the point under the pointer.
#include <QCheckBox>

#include "support/form_fixture.h"
#include "widgets/swatch.h"

using namespace hexopal;

namespace {

// A bitmap of the given format whose pixel (x, y) is the colour; white elsewhere.
Bitmap bitmapWith(PixelFormat format, int width, int height, Point at, TColor colour)
{
    std::vector<PaletteEntry> palette;
    if (isPaletteFormat(format)) {
        palette.resize(std::size_t{1} << bitsPerPixel(format));
        palette[0] = {255, 255, 255, 0};
        palette[1] = {blueOf(colour), greenOf(colour), redOf(colour), 0};
    }
    Bitmap b = Bitmap::create(width, height, format, palette).value();
    b.fill({0, 0, width, height}, kWhite);
    b.setPixel(at.x, at.y, colour);
    return b;
}

} // namespace

using PointPick = FormTest;

TEST_F(PointPick, InitialPictureShowsWhite)
{
    pressImage(10, 20);
    EXPECT_EQ(text("Edit_color"), "16777215");
    EXPECT_EQ(text("Edit_x"), "10");
    EXPECT_EQ(text("Edit_y"), "20");
    for (const char* channel : {"Edit_R", "Edit_G", "Edit_B"})
        EXPECT_EQ(text(channel), "255") << channel;
    EXPECT_EQ(form->swatch("ShapeColorA")->brushColour(), kWhite);
    EXPECT_EQ(LastPickX, 10);
    EXPECT_EQ(LastPickY, 20);
}

// The readouts show the red, green and blue bytes of the picked colour whatever the
// pixel format, never bytes of a neighbouring pixel.
TEST_F(PointPick, EveryPixelFormatShowsTheColoursBytes)
{
    struct Case {
        PixelFormat format;
        TColor colour;
        TColor shown; // after the format's own rounding
        const char* r;
        const char* g;
        const char* b;
    };
    const Case cases[] = {
        {PixelFormat::Bits24, 255, 255, "255", "0", "0"},
        {PixelFormat::Bits24, 16711680, 16711680, "0", "0", "255"},
        {PixelFormat::Bits24, 32896, 32896, "128", "128", "0"},
        {PixelFormat::Bits32, 0x123456, 0x123456, "86", "52", "18"},
        {PixelFormat::Bits8, 0x123456, 0x123456, "86", "52", "18"},
        {PixelFormat::Bits4, 0x00FF80, 0x00FF80, "128", "255", "0"},
        {PixelFormat::Bits1, 0x000000, 0x000000, "0", "0", "0"},
        {PixelFormat::Bits16, 0xFF0000, 0xFF0000, "0", "0", "255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(bitsPerPixel(c.format));
        form->picture().replace(bitmapWith(c.format, 64, 32, {7, 3}, c.colour));
        pressImage(7, 3);
        EXPECT_EQ(text("Edit_color").toInt(), c.shown);
        EXPECT_EQ(text("Edit_R"), c.r);
        EXPECT_EQ(text("Edit_G"), c.g);
        EXPECT_EQ(text("Edit_B"), c.b);
        EXPECT_EQ(form->swatch("ShapeColorA")->brushColour(), c.shown);
    }
}

TEST_F(PointPick, PressOutsideThePictureChangesNothing)
{
    form->picture().replace(bitmapWith(PixelFormat::Bits24, 100, 50, {99, 49}, 255));
    pressImage(99, 49);
    ASSERT_EQ(text("Edit_color"), "255");
    const TColor cell = form->cell({1, 1})->brushColour();

    for (QPoint outside : {QPoint(100, 0), QPoint(0, 50), QPoint(500, 400)}) {
        pressImage(outside.x(), outside.y());
        EXPECT_EQ(text("Edit_x"), "99");
        EXPECT_EQ(text("Edit_y"), "49");
        EXPECT_EQ(text("Edit_color"), "255");
        EXPECT_EQ(LastPickX, 99);
        EXPECT_EQ(LastPickY, 49);
        EXPECT_EQ(form->cell({1, 1})->brushColour(), cell);
    }
}

TEST_F(PointPick, EmptyBitmapNeverPicks)
{
    form->picture().replace(Bitmap{});
    pressImage(0, 0);
    EXPECT_TRUE(text("Edit_color").isEmpty());
    EXPECT_EQ(form->swatch("ShapeColorA")->brushColour(), kWhite);
}

TEST_F(PointPick, EveryButtonAndModifierPicksAlike)
{
    form->picture().replace(bitmapWith(PixelFormat::Bits24, 64, 64, {5, 6}, 0x0000FF));
    const std::pair<Qt::MouseButton, Qt::KeyboardModifiers> presses[] = {{Qt::RightButton, {}},
                                                                         {Qt::MiddleButton, {}},
                                                                         {Qt::LeftButton, Qt::ShiftModifier},
                                                                         {Qt::LeftButton, Qt::ControlModifier},
                                                                         {Qt::LeftButton, Qt::AltModifier}};
    for (auto [button, mods] : presses) {
        pressImage(0, 0);
        pressImage(5, 6, button, mods);
        EXPECT_EQ(text("Edit_color"), "255");
        EXPECT_EQ(text("Edit_x"), "5");
        EXPECT_EQ(text("Edit_R"), "255");
    }
}

TEST_F(PointPick, IconShowsTheErrorAndChangesNothing)
{
    form->picture().replace(Graphic{GraphicFormat::Icon, {0, 0, 1, 0}, 32, 32});
    const auto shown = collectMessages([&] { pressImage(3, 3); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Can only modify an image if it contains a bitmap.");
    EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
    EXPECT_EQ(shown[0].format, Qt::PlainText);
    EXPECT_TRUE(text("Edit_color").isEmpty());
    EXPECT_EQ(form->picture().kind(), PictureKind::Icon);

    // The window goes on working.
    form->picture().replace(bitmapWith(PixelFormat::Bits24, 8, 8, {1, 1}, 0));
    pressImage(1, 1);
    EXPECT_EQ(text("Edit_color"), "0");
}

TEST_F(PointPick, UncheckedCatchColorsLeavesTheGrid)
{
    form->control<QCheckBox>("CheckBox_catch_color")->setChecked(false);
    pressImage(10, 20);
    EXPECT_EQ(text("Edit_x"), "10");
    EXPECT_EQ(NeighbourCoords[0], (Point{0, 0}));
}
