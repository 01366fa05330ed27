// Run-length compressed BMP data: every command, and data that breaks the rules.

#include <gtest/gtest.h>

#include <string>

#include "formats/bmp_codec.h"
#include "support/bmp_test_files.h"

using namespace hexopal;
using namespace hexopal::test;

namespace {

// Palette indices 0 to 3 are red, green, blue and white; pixels the data never
// writes are black ('.'). Index 9 lies past the table and reads as black too.
const std::vector<PaletteEntry> kPalette = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}};

char letterOf(TColor c)
{
    switch (c) {
    case makeTColor(255, 0, 0):
        return 'R';
    case makeTColor(0, 255, 0):
        return 'G';
    case makeTColor(0, 0, 255):
        return 'B';
    case kWhite:
        return 'W';
    case 0:
        return '.';
    default:
        return '?';
    }
}

// The picture as one string per row, top row first.
std::vector<std::string> rowsOf(const Bitmap& b)
{
    std::vector<std::string> rows;
    for (std::int32_t y = 0; y < b.height(); ++y) {
        std::string row;
        for (std::int32_t x = 0; x < b.width(); ++x)
            row += letterOf(b.pixel(x, y));
        rows.push_back(row);
    }
    return rows;
}

struct RleCase {
    const char* name;
    std::uint32_t compression; // 1: RLE8, 2: RLE4
    std::vector<std::uint8_t> data;
    std::vector<std::string> expected; // 4 x 3, top row first
};

const RleCase kCases[] = {
    {"runs, end of line and end of bitmap (the bottom row comes first)",
     1,
     {2, 0, 2, 1, 0, 0, 4, 2, 0, 0, 1, 3, 3, 1, 0, 1},
     {"WGGG", "BBBB", "RRGG"}},
    {"an absolute run of odd length is padded to 16 bits", 1, {0, 3, 1, 2, 3, 0, 1, 0, 0, 1}, {"....", "....", "GBWR"}},
    {"a delta moves right and up, skipping pixels", 1, {1, 0, 0, 2, 2, 1, 1, 1, 0, 1}, {"....", "...G", "R..."}},
    {"a delta past the last row ends the picture there",
     1,
     {1, 0, 0, 2, 0, 200, 4, 1, 0, 0, 4, 2, 0, 1},
     {"....", "....", "R..."}},
    {"a delta past the row's end drops what follows on that row",
     1,
     {0, 2, 250, 0, 2, 1, 0, 0, 1, 2, 0, 1},
     {"....", "B...", "...."}},
    {"a run past the row's end is cut, not wrapped", 1, {9, 1, 0, 0, 1, 2, 0, 1}, {"....", "B...", "GGGG"}},
    {"an absolute run past the row's end is cut and its padding still skipped",
     1,
     {0, 7, 0, 1, 2, 3, 0, 1, 2, 0, 0, 0, 1, 3, 0, 1},
     {"....", "W...", "RGBW"}},
    {"an early end of bitmap leaves the rest black", 1, {2, 3, 0, 1, 4, 1}, {"....", "....", "WW.."}},
    {"data that ends without an end of bitmap", 1, {4, 1, 0, 0, 2}, {"....", "....", "GGGG"}},
    {"data cut inside an absolute run writes what is there", 1, {0, 5, 3, 2}, {"....", "....", "WB.."}},
    {"data cut inside a delta", 1, {1, 1, 0, 2, 1}, {"....", "....", "G..."}},
    {"indices past the colour table are black", 1, {2, 9, 2, 3, 0, 1}, {"....", "....", "..WW"}},
    {"RLE4 runs alternate the two nibbles", 2, {4, 0x12, 0, 0, 3, 0x30, 0, 1}, {"....", "WRW.", "GBGB"}},
    {"RLE4 absolute runs take one nibble per pixel, padded to 16 bits",
     2,
     {0, 3, 0x12, 0x30, 0, 0, 0, 4, 0x01, 0x23, 0, 1},
     {"....", "RGBW", "GBW."}},
    {"RLE4 absolute run past the row's end", 2, {0, 6, 0x32, 0x10, 0x32, 0, 0, 1}, {"....", "....", "WBGR"}},
};

} // namespace

TEST(BmpRunLength, EveryCommandAndEveryBrokenRule)
{
    for (const RleCase& c : kCases) {
        SCOPED_TRACE(c.name);
        BmpBuilder b;
        b.width = 4;
        b.height = 3;
        b.bits = c.compression == 1 ? 8 : 4;
        b.compression = c.compression;
        b.coloursUsed = 4;
        b.palette = kPalette;
        b.pixels = c.data;
        const Result<Bitmap> decoded = decodeBmp(b.build());
        ASSERT_TRUE(decoded.ok()) << decoded.error().message;
        EXPECT_EQ(decoded->format(), kScreenFormat);
        EXPECT_TRUE(decoded->palette().empty());
        EXPECT_EQ(rowsOf(*decoded), c.expected);
    }
}
