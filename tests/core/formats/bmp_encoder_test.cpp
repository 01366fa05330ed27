// The BMP encoder: exact bytes of the headers, and round trips through the decoder.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "formats/bmp_codec.h"
#include "support/bmp_test_files.h"

using namespace hexopal;

namespace {

std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16)) | (std::uint32_t{b[at + 3]} << 24);
}
std::uint16_t u16At(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::vector<PaletteEntry> rampPalette(std::size_t n)
{
    std::vector<PaletteEntry> p;
    for (std::size_t i = 0; i < n; ++i)
        p.push_back({static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(255 - i),
                     static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(i & 1)});
    return p;
}

struct FormatCase {
    const char* name;
    PixelFormat format;
    std::vector<PaletteEntry> palette;
    ColourMasks masks;
};

const FormatCase kFormats[] = {
    {"1 bit", PixelFormat::Bits1, rampPalette(2), {}},
    {"4 bits", PixelFormat::Bits4, rampPalette(16), {}},
    {"4 bits, short table", PixelFormat::Bits4, rampPalette(3), {}},
    {"8 bits", PixelFormat::Bits8, rampPalette(256), {}},
    {"8 bits, no table", PixelFormat::Bits8, {}, {}},
    {"16 bits 5-5-5", PixelFormat::Bits16, {}, {}},
    {"16 bits 5-6-5", PixelFormat::Bits16, {}, {0xF800, 0x07E0, 0x001F, 0}},
    {"24 bits", PixelFormat::Bits24, {}, {}},
    {"32 bits", PixelFormat::Bits32, {}, {}},
    {"32 bits, default masks given", PixelFormat::Bits32, {}, {0xFF0000, 0xFF00, 0xFF, 0}},
    {"32 bits, masks of 10 bits", PixelFormat::Bits32, {}, {0x3FF00000, 0x000FFC00, 0x000003FF, 0}},
};

} // namespace

TEST(BmpEncoder, InitialPictureIs2359350Bytes)
{
    Bitmap picture = Bitmap::create(1024, 768, PixelFormat::Bits24).value();
    picture.fill({0, 0, 1024, 768}, kWhite);
    const std::vector<std::uint8_t> file = encodeBmp(picture);
    ASSERT_EQ(file.size(), 2359350u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(u32At(file, 2), 2359350u); // file size
    EXPECT_EQ(u32At(file, 6), 0u); // two reserved words
    EXPECT_EQ(u32At(file, 10), 54u); // pixel data offset
    EXPECT_EQ(u32At(file, 14), 40u); // information header size
    EXPECT_EQ(u32At(file, 18), 1024u);
    EXPECT_EQ(u32At(file, 22), 768u);
    EXPECT_EQ(u16At(file, 26), 1); // planes
    EXPECT_EQ(u16At(file, 28), 24); // bits per pixel
    EXPECT_EQ(u32At(file, 30), 0u); // uncompressed
    EXPECT_TRUE(std::all_of(file.begin() + 54, file.end(), [](std::uint8_t b) { return b == 0xFF; }));
}

TEST(BmpEncoder, EmptyBitmapWritesNothing)
{
    EXPECT_TRUE(encodeBmp(Bitmap{}).empty());
    EXPECT_TRUE(encodeBmp(Bitmap::create(0, 5, PixelFormat::Bits24).value()).empty());
}

TEST(BmpEncoder, WritesTheBottomRowFirst)
{
    Bitmap b = Bitmap::create(1, 2, PixelFormat::Bits24).value();
    b.setPixel(0, 0, makeTColor(1, 2, 3));
    b.setPixel(0, 1, makeTColor(4, 5, 6));
    const std::vector<std::uint8_t> file = encodeBmp(b);
    ASSERT_EQ(file.size(), 54u + 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 54, file.end()),
              (std::vector<std::uint8_t>{6, 5, 4, 0, 3, 2, 1, 0}));
}

TEST(BmpEncoder, NonDefaultMasksGoAfterTheHeaderAsBitFields)
{
    const Bitmap b = Bitmap::create(1, 1, PixelFormat::Bits16, {}, {0xF800, 0x07E0, 0x001F, 0}).value();
    const std::vector<std::uint8_t> file = encodeBmp(b);
    ASSERT_EQ(file.size(), 14u + 40u + 12u + 4u);
    EXPECT_EQ(u32At(file, 10), 66u);
    EXPECT_EQ(u32At(file, 30), 3u); // BI_BITFIELDS
    EXPECT_EQ(u32At(file, 54), 0xF800u);
    EXPECT_EQ(u32At(file, 58), 0x07E0u);
    EXPECT_EQ(u32At(file, 62), 0x001Fu);
}

TEST(BmpEncoder, ColourTableFollowsTheHeader)
{
    const Bitmap b = Bitmap::create(3, 1, PixelFormat::Bits4, rampPalette(3)).value();
    const std::vector<std::uint8_t> file = encodeBmp(b);
    ASSERT_EQ(file.size(), 14u + 40u + 12u + 4u);
    EXPECT_EQ(u32At(file, 10), 66u);
    EXPECT_EQ(u32At(file, 46), 3u); // colours used
    const PaletteEntry second = rampPalette(3)[1];
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 58, file.begin() + 62),
              (std::vector<std::uint8_t>{second.blue, second.green, second.red, second.reserved}));
}

TEST(BmpEncoder, EveryFormatSurvivesARoundTrip)
{
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        // 13 x 5: odd widths leave padding in every format's rows.
        Bitmap original = Bitmap::create(13, 5, c.format, c.palette, c.masks).value();
        for (std::int32_t y = 0; y < original.height(); ++y)
            for (std::int32_t x = 0; x < original.width(); ++x)
                original.setStored(x, y, static_cast<std::uint32_t>(x * 2654435761u + y * 40503u));
        const Result<Bitmap> back = decodeBmp(encodeBmp(original));
        ASSERT_TRUE(back.ok()) << back.error().message;
        EXPECT_EQ(back->width(), original.width());
        EXPECT_EQ(back->height(), original.height());
        EXPECT_EQ(back->format(), original.format());
        EXPECT_EQ(back->palette(), original.palette());
        EXPECT_EQ(back->masks(), original.masks());
        EXPECT_TRUE(std::ranges::equal(back->bytes(), original.bytes()));
        for (std::int32_t y = 0; y < original.height(); ++y)
            for (std::int32_t x = 0; x < original.width(); ++x)
                ASSERT_EQ(back->pixel(x, y), original.pixel(x, y)) << x << "," << y;
    }
}
