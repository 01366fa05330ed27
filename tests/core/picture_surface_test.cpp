#include <gtest/gtest.h>

#include "picture_surface.h"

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
