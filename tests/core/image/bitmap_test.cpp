#include <gtest/gtest.h>

#include <random>

#include "image/bitmap.h"

using namespace hexopal;

namespace {

std::vector<PaletteEntry> greyPalette(int entries)
{
    std::vector<PaletteEntry> p;
    for (int i = 0; i < entries; ++i) {
        const auto v = static_cast<std::uint8_t>(i * 255 / std::max(1, entries - 1));
        p.push_back({v, v, v, 0});
    }
    return p;
}

struct FormatCase {
    PixelFormat format;
    ColourMasks masks;
    int paletteEntries;
};

const FormatCase kFormats[] = {
    {PixelFormat::Bits1, {}, 2},
    {PixelFormat::Bits4, {}, 16},
    {PixelFormat::Bits8, {}, 256},
    {PixelFormat::Bits16, {}, 0},
    {PixelFormat::Bits16, {0xF800, 0x07E0, 0x001F, 0}, 0},
    {PixelFormat::Bits24, {}, 0},
    {PixelFormat::Bits32, {}, 0},
    {PixelFormat::Bits32, {0x3FF00000, 0x000FFC00, 0x000003FF, 0}, 0},
};

} // namespace

// The fast readers used by loops agree with the single pixel read everywhere.
TEST(Bitmap, PixelReadersAgreeWithPixelForEveryFormat)
{
    std::mt19937 random(7);
    for (const FormatCase& f : kFormats) {
        SCOPED_TRACE(bitsPerPixel(f.format));
        Bitmap b = Bitmap::create(37, 11, f.format, greyPalette(f.paletteEntries), f.masks).value();
        for (std::uint8_t& byte : b.bytes())
            byte = static_cast<std::uint8_t>(random());
        withPixelReader(b, [&](auto reader) {
            for (int y = -1; y <= 11; ++y)
                for (int x = -1; x <= 37; ++x)
                    ASSERT_EQ(reader.pixel(x, y), b.pixel(x, y)) << x << "," << y;
        });
        EXPECT_EQ(b.pixel(37, 0), kNoColour);
        EXPECT_EQ(b.pixel(0, -1), kNoColour);
    }
}

TEST(Bitmap, SetPixelRoundTripsRepresentableColours)
{
    for (const FormatCase& f : kFormats) {
        SCOPED_TRACE(bitsPerPixel(f.format));
        Bitmap b = Bitmap::create(9, 3, f.format, greyPalette(f.paletteEntries), f.masks).value();
        // Black and white are representable in every one of these formats.
        b.setPixel(8, 2, kWhite);
        b.setPixel(7, 2, 0);
        EXPECT_EQ(b.pixel(8, 2), kWhite);
        EXPECT_EQ(b.pixel(7, 2), 0);
        EXPECT_EQ(b.pixel(6, 2), 0); // new pixels are 0 bytes
    }
}

TEST(Bitmap, MasksOfZeroAllOnesAndWide)
{
    EXPECT_EQ(ChannelDecoder::fromMask(0).decode(0xFFFFFFFF), 0);
    const ChannelDecoder all = ChannelDecoder::fromMask(0xFFFFFFFF);
    EXPECT_EQ(all.decode(0xFFFFFFFF), 255);
    EXPECT_EQ(all.decode(0x80000000), 128);
    const ChannelDecoder ten = ChannelDecoder::fromMask(0x3FF00000);
    EXPECT_EQ(ten.decode(0x3FF00000), 255);
    EXPECT_EQ(ten.decode(0x20000000), 128);
    const ChannelDecoder five = ChannelDecoder::fromMask(0x7C00);
    EXPECT_EQ(five.decode(0x7C00), 255);
    EXPECT_EQ(five.decode(0x0400), 8);
    EXPECT_EQ(five.encode(255), 0x7C00u);
}

TEST(Bitmap, FillClipsAndUsesNearestPaletteColour)
{
    Bitmap b = Bitmap::create(10, 4, PixelFormat::Bits4, greyPalette(16)).value();
    b.fill({-5, 1, 3, 100}, makeTColor(250, 250, 250));
    EXPECT_EQ(b.pixel(0, 1), kWhite);
    EXPECT_EQ(b.pixel(2, 3), kWhite);
    EXPECT_EQ(b.pixel(3, 1), 0);
    EXPECT_EQ(b.pixel(0, 0), 0);
}

TEST(Bitmap, RefusesPixelDataPastOneGibibyte)
{
    EXPECT_EQ(Bitmap::create(60000, 60000, PixelFormat::Bits24).error().message, "Out of memory");
    EXPECT_EQ(Bitmap::create(-1, 5, PixelFormat::Bits24).error().message, "Out of memory");
    EXPECT_TRUE(Bitmap::create(0, 60000, PixelFormat::Bits24).ok());
}
