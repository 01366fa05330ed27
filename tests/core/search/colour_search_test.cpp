#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "search/colour_search.h"

using namespace hexopal;

namespace {

Bitmap filled24(std::int32_t width, std::int32_t height, TColor colour)
{
    Bitmap b = Bitmap::create(width, height, PixelFormat::Bits24).value();
    b.fill(Rect{0, 0, width, height}, colour);
    return b;
}

std::string describe(const std::optional<Point>& p)
{
    if (!p)
        return "none";
    std::ostringstream text;
    text << '(' << p->x << ", " << p->y << ')';
    return text.str();
}

} // namespace

TEST(ColourSearch, WhitePictureFindsTopLeft)
{
    const Bitmap b = filled24(1024, 768, kWhite);
    EXPECT_EQ(findColour(b, kWhite), (Point{0, 0}));
}

TEST(ColourSearch, ColumnComesBeforeRow)
{
    Bitmap b = filled24(1024, 768, kWhite);
    b.setPixel(5, 0, 255);
    b.setPixel(0, 5, 255);
    EXPECT_EQ(findColour(b, 255), (Point{0, 5}));
}

TEST(ColourSearch, OnlyTheTopLeft1024x768AreaIsSearched)
{
    Bitmap b = filled24(1600, 1200, kWhite);
    b.setPixel(1024, 0, 255);
    b.setPixel(0, 768, 255);
    b.setPixel(1599, 1199, 255);
    EXPECT_EQ(findColour(b, 255), std::nullopt);
    b.setPixel(1023, 767, 255);
    EXPECT_EQ(findColour(b, 255), (Point{1023, 767}));
}

TEST(ColourSearch, WholePictureSearchReachesEveryPixel)
{
    Bitmap b = filled24(3840, 2160, kWhite);
    EXPECT_EQ(findColour(b, 255, SearchArea::WholePicture), std::nullopt);
    b.setPixel(3839, 2159, 255);
    EXPECT_EQ(findColour(b, 255), std::nullopt);
    EXPECT_EQ(findColour(b, 255, SearchArea::WholePicture), (Point{3839, 2159}));
    b.setPixel(1024, 2000, 255);
    b.setPixel(1024, 0, 255);
    EXPECT_EQ(findColour(b, 255, SearchArea::WholePicture), (Point{1024, 0}));
}

TEST(ColourSearch, NothingOutsideThePictureOrTheColourRangeMatches)
{
    const Bitmap b = filled24(640, 480, 0);
    EXPECT_EQ(findColour(b, kWhite), std::nullopt);
    EXPECT_EQ(findColour(b, kNoColour), std::nullopt);
    EXPECT_EQ(findColour(b, 0x01000000), std::nullopt); // low bytes are black, the pixels' colour
    EXPECT_EQ(findColour(Bitmap{}, 0), std::nullopt);
    EXPECT_EQ(findColourByPixelReads(Bitmap{}, kNoColour), std::nullopt);
}

// Bytes of the picture that equal the colour's bytes across pixel boundaries must not
// be taken for a match: with the colour (B, G, R) = (1, 2, 3) and every pixel
// (3, 1, 2), the bytes 1, 2, 3 follow each other all along every row.
TEST(ColourSearch, ColourBytesAcrossPixelsAreNoMatch)
{
    const TColor colour = makeTColor(3, 2, 1);
    const TColor shifted = makeTColor(2, 1, 3);
    Bitmap b = filled24(1024, 768, shifted);
    EXPECT_EQ(findColour(b, colour), std::nullopt);
    b.setPixel(1023, 700, colour); // the last pixel of a row without padding
    EXPECT_EQ(findColour(b, colour), (Point{1023, 700}));
    b.setPixel(700, 767, colour);
    EXPECT_EQ(findColour(b, colour), (Point{700, 767}));
}

// Random pictures of every pixel format, with the colour planted where the search
// must find it (edges, several rows, beyond the searched area, as different stored
// values), compared with the plain column-major loop of pixel reads.
namespace {

struct FormatCase {
    const char* name;
    PixelFormat format;
    ColourMasks masks;
    int paletteSize; // for 1, 4 and 8 bits
};

const FormatCase kFormats[] = {
    {"1 bit", PixelFormat::Bits1, {}, 2},
    {"4 bits", PixelFormat::Bits4, {}, 16},
    {"4 bits, short table", PixelFormat::Bits4, {}, 5},
    {"8 bits", PixelFormat::Bits8, {}, 256},
    {"8 bits, short table", PixelFormat::Bits8, {}, 40},
    {"16 bits 5-5-5", PixelFormat::Bits16, {}, 0},
    {"16 bits 5-6-5", PixelFormat::Bits16, {0xF800, 0x07E0, 0x001F, 0}, 0},
    {"16 bits 4-4-4", PixelFormat::Bits16, {0x0F00, 0x00F0, 0x000F, 0}, 0},
    {"24 bits", PixelFormat::Bits24, {}, 0},
    {"32 bits", PixelFormat::Bits32, {}, 0},
    {"32 bits, alpha", PixelFormat::Bits32, {0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000}, 0},
    {"32 bits, red low", PixelFormat::Bits32, {0x0000FF, 0x00FF00, 0xFF0000, 0}, 0},
    {"32 bits, top bytes", PixelFormat::Bits32, {0xFF000000, 0x00FF0000, 0x0000FF00, 0}, 0},
    {"32 bits 10-10-10", PixelFormat::Bits32, {0x3FF00000, 0x000FFC00, 0x000003FF, 0}, 0},
    {"32 bits 5-6-5", PixelFormat::Bits32, {0xF800, 0x07E0, 0x001F, 0}, 0},
};

struct SizeCase {
    std::int32_t width;
    std::int32_t height;
};

const SizeCase kSizes[] = {{37, 23}, {1024, 768}, {1100, 800}, {1, 900}, {2000, 3}};

class RandomPicture {
public:
    RandomPicture(const FormatCase& f, SizeCase size, unsigned seed) : random_(seed)
    {
        std::vector<PaletteEntry> palette;
        for (int i = 0; i < f.paletteSize; ++i)
            palette.push_back(randomEntry());
        // Indices past a short table read as black, like an entry holding black.
        const bool shortTable = f.paletteSize > 0 && f.paletteSize < (1 << bitsPerPixel(f.format));
        if (shortTable) {
            palette[0] = PaletteEntry{};
        } else if (f.paletteSize > 2) {
            // The colour searched for stands in three entries, so different indices match.
            const PaletteEntry chosen = palette[random_() % palette.size()];
            palette[random_() % palette.size()] = chosen;
            palette[random_() % palette.size()] = chosen;
            colour = makeTColor(chosen.red, chosen.green, chosen.blue);
        }
        bitmap = Bitmap::create(size.width, size.height, f.format, palette, f.masks).value();
        if (f.paletteSize <= 2)
            colour = bitmap.decodeStored(randomStored());
    }

    std::uint32_t randomStored()
    {
        const int bits = bitsPerPixel(bitmap.format());
        const std::uint32_t all = bits == 32 ? ~0u : (1u << bits) - 1;
        return static_cast<std::uint32_t>(random_()) & all;
    }

    // Every pixel a random stored value that does not give the colour.
    void fillWithoutColour()
    {
        for (std::int32_t y = 0; y < bitmap.height(); ++y)
            for (std::int32_t x = 0; x < bitmap.width(); ++x)
                bitmap.setStored(x, y, storedOther());
    }

    // A random one of the stored values that give the colour.
    std::uint32_t storedColour()
    {
        for (;;) {
            const std::uint32_t v = randomStored();
            // Values near the colour's own first, so that values differing from it only
            // in bits outside the masks, or in bits that a channel drops, turn up.
            const ColourMasks m = bitmap.effectiveMasks();
            const std::uint32_t outsideMasks = ~(m.red | m.green | m.blue);
            const std::uint32_t own = bitmap.encode(colour);
            const std::uint32_t lowBits = v & static_cast<std::uint32_t>(random_()) & 0x03030303u;
            for (std::uint32_t candidate : {own ^ (v & outsideMasks), own ^ lowBits, v})
                if (bitmap.decodeStored(candidate) == colour)
                    return candidate;
        }
    }

    void plant(std::int32_t x, std::int32_t y) { bitmap.setStored(x, y, storedColour()); }

    std::int32_t below(std::int32_t n) { return static_cast<std::int32_t>(random_() % static_cast<unsigned>(n)); }

    Bitmap bitmap;
    TColor colour = 0;

private:
    PaletteEntry randomEntry()
    {
        const auto r = static_cast<std::uint32_t>(random_());
        return PaletteEntry{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(r >> 8),
                            static_cast<std::uint8_t>(r >> 16), 0};
    }

    std::uint32_t storedOther()
    {
        for (;;) {
            const std::uint32_t v = randomStored();
            if (bitmap.decodeStored(v) != colour)
                return v;
        }
    }

    std::mt19937 random_;
};

std::optional<Point> firstOf(std::vector<Point> points, SearchArea area = SearchArea::Image1)
{
    if (area == SearchArea::Image1)
        std::erase_if(points, [](Point p) { return p.x >= kSearchColumns || p.y >= kSearchRows; });
    if (points.empty())
        return std::nullopt;
    return *std::min_element(points.begin(), points.end(),
                             [](Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
}

} // namespace

TEST(ColourSearch, EqualsPixelReadsOnRandomPicturesOfEveryFormat)
{
    unsigned seed = 1;
    for (const FormatCase& f : kFormats)
        for (const SizeCase size : kSizes) {
            SCOPED_TRACE(std::string(f.name) + ", " + std::to_string(size.width) + "x" + std::to_string(size.height));
            RandomPicture picture(f, size, seed++);
            picture.fillWithoutColour();
            EXPECT_EQ(findColour(picture.bitmap, picture.colour), std::nullopt);

            const std::int32_t w = size.width;
            const std::int32_t h = size.height;
            std::vector<Point> planted;
            // Edges first, then points in several rows, the later ones further left.
            for (Point p : {Point{w - 1, h - 1}, Point{std::min(w, kSearchColumns) - 1, 0},
                            Point{0, std::min(h, kSearchRows) - 1}, Point{w - 1, 0}}) {
                planted.push_back(p);
                picture.plant(p.x, p.y);
                const auto found = findColour(picture.bitmap, picture.colour);
                ASSERT_EQ(found, firstOf(planted)) << describe(found);
                const auto whole = findColour(picture.bitmap, picture.colour, SearchArea::WholePicture);
                ASSERT_EQ(whole, firstOf(planted, SearchArea::WholePicture)) << describe(whole);
            }
            for (int i = 0; i < 6; ++i) {
                const Point p{picture.below(w), picture.below(h)};
                planted.push_back(p);
                picture.plant(p.x, p.y);
                const auto found = findColour(picture.bitmap, picture.colour);
                ASSERT_EQ(found, firstOf(planted)) << describe(found) << " after " << p.x << "," << p.y;
                const auto whole = findColour(picture.bitmap, picture.colour, SearchArea::WholePicture);
                ASSERT_EQ(whole, firstOf(planted, SearchArea::WholePicture)) << describe(whole);
            }
            const auto found = findColour(picture.bitmap, picture.colour);
            EXPECT_EQ(found, findColourByPixelReads(picture.bitmap, picture.colour)) << describe(found);
            const auto whole = findColour(picture.bitmap, picture.colour, SearchArea::WholePicture);
            EXPECT_EQ(whole, findColourByPixelReads(picture.bitmap, picture.colour, SearchArea::WholePicture));
        }
}

// Unplanted random pictures, where matches fall wherever the random values put them.
TEST(ColourSearch, EqualsPixelReadsOnUnplantedRandomPictures)
{
    unsigned seed = 1000;
    for (const FormatCase& f : kFormats)
        for (const SizeCase size : {SizeCase{1030, 770}, SizeCase{300, 200}}) {
            SCOPED_TRACE(std::string(f.name) + ", " + std::to_string(size.width) + "x" + std::to_string(size.height));
            RandomPicture picture(f, size, seed++);
            for (std::int32_t y = 0; y < size.height; ++y)
                for (std::int32_t x = 0; x < size.width; ++x)
                    picture.bitmap.setStored(x, y, picture.randomStored());
            const auto found = findColour(picture.bitmap, picture.colour);
            EXPECT_EQ(found, findColourByPixelReads(picture.bitmap, picture.colour)) << describe(found);
            const auto whole = findColour(picture.bitmap, picture.colour, SearchArea::WholePicture);
            EXPECT_EQ(whole, findColourByPixelReads(picture.bitmap, picture.colour, SearchArea::WholePicture));
        }
}
