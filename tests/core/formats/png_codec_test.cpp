// The PNG decoder and encoder: stored values exactly, every pixel format through a
// save and a load, damaged files and pictures past the size limit refused.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/messages.h"
#include "formats/picture_files.h"
#include "formats/png_codec.h"
#include "support/allocation_probe.h"
#include "support/png_test_files.h"
#include "support/temp_folder.h"

using namespace hexopal;
using namespace hexopal::test;

namespace {

struct StoredCase {
    const char* name;
    PngBuilder file;
    PixelFormat format;
    std::vector<TColor> pixels; // the first row, left to right
};

PngBuilder oneRow(std::uint32_t width, std::uint8_t depth, std::uint8_t type, std::vector<std::uint8_t> samples)
{
    PngBuilder b;
    b.width = width;
    b.bitDepth = depth;
    b.colourType = type;
    // The row's filter byte (none), then its samples.
    samples.insert(samples.begin(), 0);
    b.rows = std::move(samples);
    return b;
}

PngBuilder withPalette(PngBuilder b, std::vector<std::array<std::uint8_t, 3>> palette)
{
    b.palette = std::move(palette);
    return b;
}

PngBuilder withChunk(PngBuilder b, std::string_view type, std::vector<std::uint8_t> data)
{
    putChunk(b.before, type, data);
    return b;
}

constexpr TColor grey(int v) { return makeTColor(v, v, v); }

// clang-format off
const std::vector<StoredCase> kStoredCases{
    {"grey 1 bit", oneRow(3, 1, 0, {0b1010'0000}), PixelFormat::Bits1, {grey(255), grey(0), grey(255)}},
    {"grey 2 bits widen to 4", oneRow(4, 2, 0, {0b00'01'10'11}), PixelFormat::Bits4,
     {grey(0), grey(85), grey(170), grey(255)}},
    {"grey 4 bits", oneRow(3, 4, 0, {0x07, 0xF0}), PixelFormat::Bits4, {grey(0), grey(119), grey(255)}},
    {"grey 8 bits", oneRow(2, 8, 0, {7, 200}), PixelFormat::Bits8, {grey(7), grey(200)}},
    // 16-bit samples scaled and rounded, v * 255 / 65535; the high bytes would be 0xFF and 0x00.
    {"grey 16 bits are rounded", oneRow(2, 16, 0, {0xFF, 0x00, 0x00, 0x81}), PixelFormat::Bits8,
     {grey(0xFE), grey(0x01)}},
    {"grey and alpha: alpha ignored", oneRow(2, 8, 4, {50, 0, 60, 255}), PixelFormat::Bits8, {grey(50), grey(60)}},
    {"grey and alpha 16 bits", oneRow(1, 16, 4, {0x12, 0xFF, 0, 0}), PixelFormat::Bits8, {grey(0x13)}},
    {"RGB 8 bits", oneRow(2, 8, 2, {1, 2, 3, 250, 251, 252}), PixelFormat::Bits24,
     {makeTColor(1, 2, 3), makeTColor(250, 251, 252)}},
    {"RGB 16 bits are rounded", oneRow(1, 16, 2, {0xFF, 0x00, 0x00, 0x81, 0x80, 0x80}), PixelFormat::Bits24,
     {makeTColor(0xFE, 0x01, 0x80)}},
    {"RGBA: alpha ignored", oneRow(2, 8, 6, {1, 2, 3, 0, 4, 5, 6, 128}), PixelFormat::Bits24,
     {makeTColor(1, 2, 3), makeTColor(4, 5, 6)}},
    {"RGBA 16 bits", oneRow(1, 16, 6, {9, 9, 8, 8, 7, 7, 0, 0}), PixelFormat::Bits24, {makeTColor(9, 8, 7)}},
    {"palette 1 bit", withPalette(oneRow(2, 1, 3, {0b0100'0000}), {{10, 20, 30}, {40, 50, 60}}), PixelFormat::Bits1,
     {makeTColor(10, 20, 30), makeTColor(40, 50, 60)}},
    {"palette 2 bits widen to 4", withPalette(oneRow(3, 2, 3, {0b11'00'10'00}), {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}),
     PixelFormat::Bits4, {grey(4), grey(1), grey(3)}},
    {"palette 4 bits", withPalette(oneRow(2, 4, 3, {0x10}), {{9, 0, 0}, {0, 9, 0}}), PixelFormat::Bits4,
     {makeTColor(0, 9, 0), makeTColor(9, 0, 0)}},
    {"palette 8 bits with tRNS: colours as stored",
     withChunk(withPalette(oneRow(2, 8, 3, {1, 0}), {{5, 6, 7}, {8, 9, 10}}), "tRNS", {0, 0}), PixelFormat::Bits8,
     {makeTColor(8, 9, 10), makeTColor(5, 6, 7)}},
    {"gamma and sRGB chunks change nothing",
     withChunk(withChunk(oneRow(1, 8, 2, {100, 110, 120}), "gAMA", {0, 0, 0x27, 0x10}), "sRGB", {0}),
     PixelFormat::Bits24, {makeTColor(100, 110, 120)}},
};
// clang-format on

class PngStoredValues : public testing::TestWithParam<StoredCase> { };

Bitmap randomBitmap(PixelFormat format, std::vector<PaletteEntry> palette = {})
{
    Bitmap b = Bitmap::create(37, 11, format, std::move(palette)).value();
    std::mt19937 random(static_cast<unsigned>(bitsPerPixel(format)));
    for (std::uint8_t& byte : b.bytes())
        byte = static_cast<std::uint8_t>(random());
    return b;
}

std::vector<PaletteEntry> rampOf(int entries)
{
    std::vector<PaletteEntry> palette;
    for (int i = 0; i < entries; ++i)
        palette.push_back({static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(255 - i), 7, 0});
    return palette;
}

void expectSamePixels(const Bitmap& a, const Bitmap& b)
{
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    for (std::int32_t y = 0; y < a.height(); ++y)
        for (std::int32_t x = 0; x < a.width(); ++x)
            ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << ", " << y;
}

} // namespace

TEST_P(PngStoredValues, DecodeAsStoredInTheirOwnFormat)
{
    const Result<Bitmap> bitmap = decodePng(GetParam().file.build());
    ASSERT_TRUE(bitmap) << bitmap.error().message;
    EXPECT_EQ(bitmap->format(), GetParam().format);
    ASSERT_EQ(bitmap->width(), static_cast<std::int32_t>(GetParam().pixels.size()));
    for (std::size_t x = 0; x < GetParam().pixels.size(); ++x)
        EXPECT_EQ(bitmap->pixel(static_cast<std::int32_t>(x), 0), GetParam().pixels[x]) << "x " << x;
}

INSTANTIATE_TEST_SUITE_P(Samples, PngStoredValues, testing::ValuesIn(kStoredCases),
                         [](const testing::TestParamInfo<StoredCase>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(PngRoundTrip, EveryPixelFormatGivesTheSamePixelsAndKeepsWhatPngCanHold)
{
    struct Case {
        Bitmap bitmap;
        PixelFormat reopened;
    };
    const std::vector<Case> cases{
        {randomBitmap(PixelFormat::Bits1, rampOf(2)), PixelFormat::Bits1},
        {randomBitmap(PixelFormat::Bits4, rampOf(16)), PixelFormat::Bits4},
        {randomBitmap(PixelFormat::Bits8, rampOf(256)), PixelFormat::Bits8},
        {randomBitmap(PixelFormat::Bits24), PixelFormat::Bits24},
        {randomBitmap(PixelFormat::Bits16), PixelFormat::Bits24},
        {randomBitmap(PixelFormat::Bits32), PixelFormat::Bits24},
        // Indices past a short table read as black and are saved as black entries.
        {randomBitmap(PixelFormat::Bits8, rampOf(5)), PixelFormat::Bits8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(bitsPerPixel(c.bitmap.format()));
        const Result<std::vector<std::uint8_t>> saved = encodePng(c.bitmap);
        ASSERT_TRUE(saved);
        const Result<Bitmap> reopened = decodePng(*saved);
        ASSERT_TRUE(reopened) << reopened.error().message;
        EXPECT_EQ(reopened->format(), c.reopened);
        expectSamePixels(c.bitmap, *reopened);
        if (c.bitmap.palette().size() == (std::size_t{1} << bitsPerPixel(c.bitmap.format()))) {
            EXPECT_EQ(reopened->palette(), c.bitmap.palette());
        }
    }
}

TEST(PngRoundTrip, EmptyBitmapIsZeroBytesBothWays)
{
    EXPECT_TRUE(encodePng(Bitmap{})->empty());
    EXPECT_TRUE(decodePng({})->empty());
}

TEST(PngDamaged, RefusedWithTheFilesNameAndThePictureStays)
{
    PngBuilder good = oneRow(2, 8, 2, {1, 2, 3, 4, 5, 6});
    good.height = 2;
    good.rows.insert(good.rows.end(), {0, 7, 8, 9, 10, 11, 12});
    const std::vector<std::uint8_t> bytes = good.build();
    ASSERT_TRUE(decodePng(bytes));

    std::vector<std::uint8_t> badHeaderCrc = bytes;
    badHeaderCrc[29] ^= 1;
    PngBuilder filter = good;
    filter.rows[0] = 9; // filter types go up to 4
    std::vector<std::uint8_t> cutInData(bytes.begin(), bytes.begin() + 50);
    std::vector<std::uint8_t> notPng = bytes;
    notPng[1] = 'Q';
    PngBuilder zeroWidth = good;
    zeroWidth.width = 0;
    PngBuilder badDepth = good;
    badDepth.bitDepth = 4; // RGB has only 8 and 16 bits
    PngBuilder paletteWithoutTable = oneRow(1, 8, 3, {0});

    TempFolder folder;
    PictureSurface picture;
    picture.replace(randomBitmap(PixelFormat::Bits24));
    const std::uint64_t revision = picture.revision();
    for (const std::vector<std::uint8_t>& damaged : {badHeaderCrc, filter.build(), cutInData, notPng, zeroWidth.build(),
                                                     badDepth.build(), paletteWithoutTable.build()}) {
        const std::string name = folder.write("damaged.png", damaged);
        const Status status = loadPicture(picture, name);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().message, "PNG image " + name + " is not valid");
        EXPECT_EQ(picture.revision(), revision);
        EXPECT_EQ(decodePng(damaged).error().message, kPngNotValid);
    }
}

TEST(PngLimit, HeaderPastTheLimitIsRefusedBeforeAnythingIsDecoded)
{
    // 40000 x 40000 RGB: 4.8 GB of pixels claimed by a file of a few dozen bytes.
    PngBuilder huge = oneRow(40000, 8, 2, {});
    huge.height = 40000;
    const std::vector<std::uint8_t> bytes = huge.build();
    const AllocationProbe probe;
    const Result<Bitmap> bitmap = decodePng(bytes, "huge.png");
    ASSERT_FALSE(bitmap);
    EXPECT_EQ(bitmap.error().message, kOutOfMemory);
    EXPECT_LT(probe.largest(), std::size_t{1} << 20);
}

TEST(PngTop, OnlyTheRowsAskedForAreDecoded)
{
    // Three rows stored, but the data stops after the second: the top two still read.
    PngBuilder b = oneRow(1, 8, 2, {1, 2, 3, 0, 4, 5, 6});
    b.height = 3;
    std::vector<std::uint8_t> file = b.build();
    const Result<Bitmap> top = decodePngTop(file, 2);
    ASSERT_TRUE(top) << top.error().message;
    EXPECT_EQ(top->height(), 2);
    EXPECT_EQ(top->pixel(0, 1), makeTColor(4, 5, 6));
    EXPECT_FALSE(decodePng(file));
    EXPECT_FALSE(decodePngTop(file, 3));
}
