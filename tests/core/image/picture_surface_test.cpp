#include <gtest/gtest.h>

#include "image/picture_surface.h"

using namespace hexopal;

TEST(PictureSurface, InitialPictureIsWhite1024x768)
{
    PictureSurface picture;
    EXPECT_EQ(picture.pixel(0, 0).value(), kWhite);
    EXPECT_EQ(picture.pixel(1023, 767).value(), kWhite);
    for (Point p : {Point{1024, 0}, Point{0, 768}, Point{-1, 5}, Point{5, -1}})
        EXPECT_EQ(picture.pixel(p.x, p.y).value(), kNoColour) << p.x << "," << p.y;
    auto row = picture.row(0);
    ASSERT_TRUE(row.ok());
    EXPECT_EQ(row->size(), 3072u);
    for (std::uint8_t b : *row)
        ASSERT_EQ(b, 255);
    EXPECT_EQ(picture.row(768).error().message, "Scan line index out of range");
    EXPECT_EQ(picture.row(-1).error().message, "Scan line index out of range");
}

// The initial picture's pixels are made at its first access, whichever that is: the
// view's read, a drawing access, a fill or a copy of a part.
TEST(PictureSurface, AnyFirstAccessFindsTheWholeInitialPicture)
{
    const Bitmap red = [] {
        Bitmap b = Bitmap::create(2, 2, PixelFormat::Bits24).value();
        b.fill({0, 0, 2, 2}, 0x0000FF);
        return b;
    }();
    struct FirstAccess {
        const char* name;
        void (*access)(PictureSurface&, const Bitmap&);
        TColor topLeft; // after the access
    };
    const FirstAccess cases[] = {
        {"bitmap", [](PictureSurface& p, const Bitmap&) { ASSERT_NE(p.bitmap(), nullptr); }, kWhite},
        {"drawing access", [](PictureSurface& p, const Bitmap&) { ASSERT_TRUE(p.drawingAccess().ok()); }, kWhite},
        {"fill of a part",
         [](PictureSurface& p, const Bitmap&) {
             p.setFillColour(0x0000FF);
             p.fill({0, 0, 2, 2});
         },
         0x0000FF},
        {"copy of a part",
         [](PictureSurface& p, const Bitmap& r) {
             ASSERT_TRUE(p.copyRect({0, 0, 2, 2}, r, {0, 0, 2, 2}).ok());
         },
         0x0000FF},
    };
    for (const FirstAccess& c : cases) {
        SCOPED_TRACE(c.name);
        PictureSurface picture;
        c.access(picture, red);
        const Bitmap* bitmap = picture.bitmap();
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->width(), 1024);
        EXPECT_EQ(bitmap->height(), 768);
        EXPECT_EQ(bitmap->format(), PixelFormat::Bits24);
        EXPECT_EQ(bitmap->pixel(1, 1), c.topLeft);
        for (Point p : {Point{2, 0}, Point{0, 2}, Point{512, 384}, Point{1023, 767}})
            EXPECT_EQ(bitmap->pixel(p.x, p.y), kWhite) << p.x << "," << p.y;
    }
}

TEST(PictureSurface, HundredByFiftyBitmapReadsInsideOnly)
{
    PictureSurface picture;
    Bitmap b = Bitmap::create(100, 50, PixelFormat::Bits24).value();
    b.setPixel(99, 49, 0x123456);
    picture.replace(std::move(b));
    EXPECT_EQ(picture.pixel(99, 49).value(), 0x123456);
    EXPECT_EQ(picture.pixel(100, 0).value(), kNoColour);
    EXPECT_EQ(picture.pixel(0, 50).value(), kNoColour);
}

TEST(PictureSurface, EmptyBitmapReadsMinusOneEverywhere)
{
    PictureSurface picture;
    picture.replace(Bitmap{});
    for (Point p : {Point{0, 0}, Point{1, 1}, Point{-1, -1}})
        EXPECT_EQ(picture.pixel(p.x, p.y).value(), kNoColour);
}

TEST(PictureSurface, IconFailsDrawingAccessAndGivesWayToBitmapAccess)
{
    PictureSurface picture;
    picture.replace(Graphic{GraphicFormat::Icon, {1, 2, 3}, 32, 32});
    EXPECT_EQ(picture.pixel(0, 0).error().message, "Can only modify an image if it contains a bitmap");
    EXPECT_EQ(picture.copyRect({0, 0, 1, 1}, Bitmap{}, {0, 0, 1, 1}).error().message,
              "Can only modify an image if it contains a bitmap");
    EXPECT_EQ(picture.kind(), PictureKind::Icon);

    picture.fill({0, 0, 10, 10});
    EXPECT_EQ(picture.kind(), PictureKind::Bitmap);
    EXPECT_EQ(picture.width(), 0);
    EXPECT_EQ(picture.height(), 0);

    // The empty bitmap grows in the screen's format, filled with the fill colour.
    picture.setFillColour(0x0000FF);
    ASSERT_TRUE(picture.setWidth(1024).ok());
    ASSERT_TRUE(picture.setHeight(768).ok());
    EXPECT_EQ(picture.bitmap()->format(), kScreenFormat);
    EXPECT_EQ(picture.pixel(1023, 767).value(), 0x0000FF);
}

TEST(PictureSurface, SizeChangeKeepsTopLeftAndFillsTheRest)
{
    PictureSurface picture;
    const std::uint64_t before = picture.revision();
    picture.setFillColour(0);
    ASSERT_TRUE(picture.setWidth(1024).ok());
    ASSERT_TRUE(picture.setHeight(768).ok());
    EXPECT_EQ(picture.revision(), before); // same size: nothing happens
    EXPECT_EQ(picture.pixel(5, 5).value(), kWhite);

    Bitmap small = Bitmap::create(100, 50, PixelFormat::Bits8, {{0, 0, 255, 0}, {255, 0, 0, 0}}).value();
    small.setPixel(99, 49, 0xFF0000);
    picture.replace(std::move(small));
    picture.setFillColour(0xFF0000);
    ASSERT_TRUE(picture.setWidth(1024).ok());
    ASSERT_TRUE(picture.setHeight(768).ok());
    EXPECT_EQ(picture.bitmap()->format(), PixelFormat::Bits8);
    EXPECT_EQ(picture.pixel(0, 0).value(), 0x0000FF);
    EXPECT_EQ(picture.pixel(99, 49).value(), 0xFF0000);
    EXPECT_EQ(picture.pixel(100, 0).value(), 0xFF0000);
    EXPECT_EQ(picture.pixel(1023, 767).value(), 0xFF0000);

    // Shrinking keeps the top-left part.
    ASSERT_TRUE(picture.setWidth(10).ok());
    EXPECT_EQ(picture.width(), 10);
    EXPECT_EQ(picture.pixel(0, 0).value(), 0x0000FF);
}

TEST(PictureSurface, HugeSizeIsRefusedBeforeAllocating)
{
    PictureSurface picture;
    EXPECT_EQ(picture.setWidth(2'000'000'000).error().message, "Out of memory");
    EXPECT_EQ(picture.width(), 1024); // unchanged
}
