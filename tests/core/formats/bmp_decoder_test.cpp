// The BMP decoder on small files built field by field.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/messages.h"
#include "formats/bmp_codec.h"
#include "support/allocation_probe.h"
#include "support/bmp_test_files.h"

using namespace hexopal;
using namespace hexopal::test;

namespace {

const std::vector<PaletteEntry> kFourColours = {
    {0, 0, 255, 0}, // red
    {0, 255, 0, 0}, // green
    {255, 0, 0, 0}, // blue
    {255, 255, 255, 0} // white
};

std::vector<std::uint8_t> cutTo(std::vector<std::uint8_t> bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

BmpBuilder eightBit()
{
    BmpBuilder b;
    b.width = 2;
    b.height = 2;
    b.bits = 8;
    b.palette = kFourColours;
    b.pixels = {0, 1, 0, 0, 2, 3, 0, 0}; // bottom row red green, top row blue white
    return b;
}

struct FailureCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;
};

std::vector<FailureCase> failureCases()
{
    auto with = [](auto change) {
        BmpBuilder b = eightBit();
        change(b);
        return b.build();
    };
    const std::vector<std::uint8_t> good = eightBit().build();
    std::vector<std::uint8_t> notBm = good;
    notBm[1] = 'A';
    // clang-format off
    return {
        {"one byte", {'B'}, kBitmapNotValid},
        {"no BM", notBm, kBitmapNotValid},
        {"BM and nothing else", {'B', 'M'}, kStreamReadError},
        {"cut inside the file header", cutTo(good, 10), kStreamReadError},
        {"cut inside the information header", cutTo(good, 14 + 20), kStreamReadError},
        {"cut inside the colour table", cutTo(good, 14 + 40 + 10), kStreamReadError},
        {"cut inside the masks", cutTo(with([](BmpBuilder& b) {
                                          b.bits = 16;
                                          b.compression = 3;
                                          b.palette = {};
                                          b.masks = std::vector<std::uint32_t>{0xF800, 0x07E0, 0x001F};
                                      }),
                                      14 + 40 + 6),
         kStreamReadError},
        {"planes 2", with([](BmpBuilder& b) { b.planes = 2; }), kBitmapNotValid},
        {"planes 0", with([](BmpBuilder& b) { b.planes = 0; }), kBitmapNotValid},
        {"header of 66 bytes", with([](BmpBuilder& b) { b.infoSize = 66; }), kBitmapNotValid},
        {"header of 0 bytes", with([](BmpBuilder& b) { b.infoSize = 0; }), kBitmapNotValid},
        {"2 bits per pixel", with([](BmpBuilder& b) { b.bits = 2; }), kBitmapNotValid},
        {"0 bits per pixel", with([](BmpBuilder& b) { b.bits = 0; }), kBitmapNotValid},
        {"64 bits per pixel", with([](BmpBuilder& b) { b.bits = 64; }), kBitmapNotValid},
        {"embedded JPEG", with([](BmpBuilder& b) { b.compression = 4; }), kBitmapNotValid},
        {"embedded PNG", with([](BmpBuilder& b) { b.compression = 5; }), kBitmapNotValid},
        {"unknown compression", with([](BmpBuilder& b) { b.compression = 7; }), kBitmapNotValid},
        {"RLE4 at 8 bits", with([](BmpBuilder& b) { b.compression = 2; }), kBitmapNotValid},
        {"RLE8 at 4 bits", with([](BmpBuilder& b) { b.bits = 4; b.compression = 1; }), kBitmapNotValid},
        {"bit fields at 8 bits", with([](BmpBuilder& b) { b.compression = 3; }), kBitmapNotValid},
        {"bit fields at 24 bits", with([](BmpBuilder& b) { b.bits = 24; b.compression = 3; }), kBitmapNotValid},
        {"OS/2 Huffman", with([](BmpBuilder& b) { b.infoSize = 64; b.bits = 1; b.compression = 3; }), kBitmapNotValid},
        {"negative width", with([](BmpBuilder& b) { b.width = -2; }), kBitmapNotValid},
        {"top-down RLE", with([](BmpBuilder& b) { b.height = -2; b.compression = 1; }), kBitmapNotValid},
        {"60000 x 60000", with([](BmpBuilder& b) { b.width = b.height = 60000; }), kOutOfMemory},
        {"width at the 32-bit limit", with([](BmpBuilder& b) { b.width = std::numeric_limits<std::int32_t>::max(); }),
         kOutOfMemory},
        {"height INT32_MIN", with([](BmpBuilder& b) { b.height = std::numeric_limits<std::int32_t>::min(); }),
         kOutOfMemory},
        {"height INT32_MIN, width 0",
         with([](BmpBuilder& b) { b.width = 0; b.height = std::numeric_limits<std::int32_t>::min(); }),
         kBitmapNotValid},
        {"RLE just past 1 GiB once expanded to 24 bits",
         with([](BmpBuilder& b) { b.width = 16384; b.height = 21846; b.compression = 1; }), kOutOfMemory},
    };
    // clang-format on
}

} // namespace

TEST(BmpDecoder, ZeroBytesGiveTheEmptyBitmap)
{
    const Result<Bitmap> decoded = decodeBmp({});
    ASSERT_TRUE(decoded.ok());
    EXPECT_TRUE(decoded->empty());
    EXPECT_EQ(decoded->width(), 0);
    EXPECT_EQ(decoded->height(), 0);
}

TEST(BmpDecoder, FailsWithTheProgramsMessages)
{
    for (const FailureCase& c : failureCases()) {
        SCOPED_TRACE(c.name);
        const Result<Bitmap> decoded = decodeBmp(c.bytes);
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.error().message, c.message);
    }
}

TEST(BmpDecoder, AHugeClaimInASmallFileAllocatesNothing)
{
    BmpBuilder b;
    b.width = b.height = 60000;
    b.pixels = {1, 2, 3, 4, 5, 6};
    const std::vector<std::uint8_t> file = b.build();
    static_assert(14 + 40 + 6 == 60);
    ASSERT_EQ(file.size(), 60u);
    {
        AllocationProbe seesAllocations;
        const std::vector<std::uint8_t> block(4096);
        ASSERT_GE(seesAllocations.largest(), block.size());
    }
    AllocationProbe probe;
    const Result<Bitmap> decoded = decodeBmp(file);
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error().message, kOutOfMemory);
    EXPECT_LT(probe.largest(), 1024u); // the message, nothing more
}

TEST(BmpDecoder, KeepsPixelFormatAndColourTableOfUncompressedFiles)
{
    const Result<Bitmap> decoded = decodeBmp(eightBit().build());
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded->format(), PixelFormat::Bits8);
    EXPECT_EQ(decoded->palette(), kFourColours);
    // The first stored row is the bottom one.
    EXPECT_EQ(decoded->pixel(0, 1), makeTColor(255, 0, 0));
    EXPECT_EQ(decoded->pixel(1, 1), makeTColor(0, 255, 0));
    EXPECT_EQ(decoded->pixel(0, 0), makeTColor(0, 0, 255));
    EXPECT_EQ(decoded->pixel(1, 0), kWhite);
}

TEST(BmpDecoder, NegativeHeightStoresTheTopRowFirst)
{
    BmpBuilder b = eightBit();
    b.height = -2;
    const Result<Bitmap> decoded = decodeBmp(b.build());
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded->height(), 2);
    EXPECT_EQ(decoded->pixel(0, 0), makeTColor(255, 0, 0));
    EXPECT_EQ(decoded->pixel(1, 1), kWhite);
}

TEST(BmpDecoder, ShortPixelDataIsReadAsFarAsItGoesTheRestZero)
{
    BmpBuilder b;
    b.width = 2;
    b.height = 2;
    b.pixels = {10, 20, 30, 40, 50}; // the bottom row's first pixel and two bytes of the next
    const Result<Bitmap> decoded = decodeBmp(b.build());
    ASSERT_TRUE(decoded.ok());
    const std::vector<std::uint8_t> bottom(decoded->row(1).begin(), decoded->row(1).end());
    EXPECT_EQ(bottom, (std::vector<std::uint8_t>{10, 20, 30, 40, 50, 0, 0, 0}));
    for (std::uint8_t byte : decoded->row(0))
        EXPECT_EQ(byte, 0);
}

TEST(BmpDecoder, PixelOffsetPastTheEndGivesZeroPixels)
{
    BmpBuilder b = eightBit();
    b.coloursUsed = 4;
    b.pixelOffset = 100000;
    const Result<Bitmap> decoded = decodeBmp(b.build());
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded->palette(), kFourColours);
    EXPECT_EQ(decoded->pixel(1, 0), makeTColor(255, 0, 0)); // index 0
}

TEST(BmpDecoder, PixelOffsetInsideTheHeadersMeansPixelsFollowTheTable)
{
    BmpBuilder b = eightBit();
    b.coloursUsed = 4;
    b.pixelOffset = 0;
    const Result<Bitmap> decoded = decodeBmp(b.build());
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded->palette(), kFourColours);
    EXPECT_EQ(decoded->pixel(1, 0), kWhite);
}

TEST(BmpDecoder, IndicesPastTheColourTableReadAsBlack)
{
    BmpBuilder b = eightBit();
    b.pixels = {3, 200, 0, 0, 4, 255, 0, 0};
    const Result<Bitmap> decoded = decodeBmp(b.build());
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded->pixel(0, 1), kWhite);
    EXPECT_EQ(decoded->pixel(1, 1), 0);
    EXPECT_EQ(decoded->pixel(0, 0), 0);
    EXPECT_EQ(decoded->pixel(1, 0), 0);
}

TEST(BmpDecoder, OlderAndNewerHeadersReadTheSamePicture)
{
    struct HeaderCase {
        std::uint32_t infoSize;
        std::size_t entrySize;
    };
    for (const HeaderCase& c : {HeaderCase{12, 3}, HeaderCase{16, 4}, HeaderCase{40, 4}, HeaderCase{52, 4},
                                HeaderCase{56, 4}, HeaderCase{64, 4}, HeaderCase{108, 4}, HeaderCase{124, 4}}) {
        SCOPED_TRACE(c.infoSize);
        BmpBuilder b = eightBit();
        b.infoSize = c.infoSize;
        const std::vector<std::uint8_t> file = b.build();
        ASSERT_EQ(file.size(), 14 + c.infoSize + 4 * c.entrySize + 8);
        const Result<Bitmap> decoded = decodeBmp(file);
        ASSERT_TRUE(decoded.ok()) << decoded.error().message;
        EXPECT_EQ(decoded->format(), PixelFormat::Bits8);
        EXPECT_EQ(decoded->pixel(1, 1), makeTColor(0, 255, 0));
        EXPECT_EQ(decoded->pixel(1, 0), kWhite);
    }
}

TEST(BmpDecoder, ColourTableEndsWhereThePixelDataBegins)
{
    // An OS/2 file with 2 of its 256 colours: the table is sized by the pixel offset.
    BmpBuilder b = eightBit();
    b.infoSize = 12;
    b.palette = {{0, 0, 255, 0}, {0, 255, 0, 0}};
    b.pixels = {1, 0, 0, 0, 0, 1, 0, 0};
    const Result<Bitmap> decoded = decodeBmp(b.build());
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_EQ(decoded->palette().size(), 2u);
    EXPECT_EQ(decoded->pixel(0, 1), makeTColor(0, 255, 0));
    EXPECT_EQ(decoded->pixel(0, 0), makeTColor(255, 0, 0));
}

TEST(BmpDecoder, ColourMasksGiveTheChannels)
{
    struct MaskCase {
        const char* name;
        std::uint16_t bits;
        std::uint32_t compression;
        std::vector<std::uint32_t> masks;
        std::uint32_t stored;
        TColor expected;
        ColourMasks kept;
    };
    // clang-format off
    const MaskCase cases[] = {
        {"16-bit default 5-5-5", 16, 0, {}, 0x7C00, makeTColor(255, 0, 0), {}},
        {"16-bit 5-6-5", 16, 3, {0xF800, 0x07E0, 0x001F}, 0x07E0, makeTColor(0, 255, 0), {0xF800, 0x07E0, 0x001F, 0}},
        {"a mask of 0 reads 0", 16, 3, {0xFF00, 0x00FF, 0}, 0xFFFF, makeTColor(255, 255, 0), {0xFF00, 0x00FF, 0, 0}},
        {"all masks 0 mean the defaults", 16, 3, {0, 0, 0}, 0x001F, makeTColor(0, 0, 255), {}},
        {"a mask of all ones", 32, 3, {0xFFFFFFFF, 0x0000FF00, 0x000000FF}, 0x80000000, makeTColor(128, 0, 0),
         {0xFFFFFFFF, 0xFF00, 0xFF, 0}},
        {"masks wider than 8 bits", 32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF}, 0x3FF003FF, makeTColor(255, 0, 255),
         {0x3FF00000, 0x000FFC00, 0x000003FF, 0}},
        {"10 bits round to nearest", 32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF}, 0x00000063, makeTColor(0, 0, 25),
         {0x3FF00000, 0x000FFC00, 0x000003FF, 0}},
        {"alpha bit fields", 32, 6, {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF}, 0x112233FF,
         makeTColor(0x33, 0x22, 0x11), {0x0000FF00, 0x00FF0000, 0xFF000000, 0}},
        {"masks in a header without bit fields mean nothing", 32, 0, {}, 0x00102030, makeTColor(0x10, 0x20, 0x30), {}},
    };
    // clang-format on
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        BmpBuilder b;
        b.bits = c.bits;
        b.compression = c.compression;
        if (!c.masks.empty())
            b.masks = c.masks;
        b.pixels = {static_cast<std::uint8_t>(c.stored), static_cast<std::uint8_t>(c.stored >> 8),
                    static_cast<std::uint8_t>(c.stored >> 16), static_cast<std::uint8_t>(c.stored >> 24)};
        const Result<Bitmap> decoded = decodeBmp(b.build());
        ASSERT_TRUE(decoded.ok()) << decoded.error().message;
        EXPECT_EQ(bitsPerPixel(decoded->format()), c.bits);
        EXPECT_EQ(decoded->pixel(0, 0), c.expected);
        EXPECT_EQ(decoded->masks(), c.kept);
    }
}

TEST(BmpDecoder, MasksInsideALargerHeaderAreRead)
{
    for (std::uint32_t infoSize : {52u, 56u, 108u, 124u}) {
        SCOPED_TRACE(infoSize);
        BmpBuilder b;
        b.infoSize = infoSize;
        b.bits = 16;
        b.compression = 3;
        b.masks = std::vector<std::uint32_t>{0xF800, 0x07E0, 0x001F, 0};
        b.pixels = {0x1F, 0xF8, 0, 0};
        const Result<Bitmap> decoded = decodeBmp(b.build());
        ASSERT_TRUE(decoded.ok()) << decoded.error().message;
        EXPECT_EQ(decoded->pixel(0, 0), makeTColor(255, 0, 255));
        EXPECT_EQ(decoded->masks(), (ColourMasks{0xF800, 0x07E0, 0x001F, 0}));
    }
}
