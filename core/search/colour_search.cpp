#include "search/colour_search.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <bitset>
#include <cstring>

#include "cpu/processor_features.h"
#include "search/row_bands.h"
#include "search/row_scan24.h"

namespace hexopal {

namespace {

// The bitmap keeps 32-bit pixels as little-endian words, like the file.
static_assert(std::endian::native == std::endian::little);

std::uint32_t load32(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// True when some of the first count 32-bit words, under the mask, equals the key.
HEXOPAL_WIDE_VECTORS
bool hasMaskedWord(const std::uint8_t* words, std::size_t count, std::uint32_t mask, std::uint32_t key)
{
    std::uint32_t least = ~0u;
    for (std::size_t i = 0; i < count; ++i)
        least = std::min(least, (load32(words + 4 * i) & mask) ^ key);
    return least == 0;
}

// Walks each band of rows top to bottom. firstInRow(row, limit) gives the first matching
// x below limit, or limit when there is none. A later row of the band wins only with a
// smaller x, so it is searched only left of the band's best column so far (the first row
// to reach a column holds that column's smallest y), and never right of the best column
// another band has found.
template <typename FirstInRow> std::optional<Point> walkRows(const Bitmap& bitmap, Point area, FirstInRow firstInRow)
{
    const std::int32_t rows = std::min(bitmap.height(), area.y);
    const std::int32_t columns = std::min(bitmap.width(), area.x);
    const auto band = [&](std::int32_t begin, std::int32_t end, const std::atomic<std::int32_t>& bestFound) {
        BandMatch best{columns, -1};
        for (std::int32_t y = begin; y < end; ++y) {
            const std::int32_t limit = bandLimit(best, bestFound);
            if (limit <= 0)
                break;
            const std::int32_t x = firstInRow(bitmap.rowData(y), limit);
            if (x < limit)
                best = {x, y};
        }
        return best;
    };
    const BandMatch found = searchRowBands(rows, columns, BandSearch::of(band));
    if (found.y < 0)
        return std::nullopt;
    return Point{found.x, found.y};
}

template <typename PixelMatches> std::optional<Point> walkPixels(const Bitmap& bitmap, Point area, PixelMatches matches)
{
    return walkRows(bitmap, area, [&](const std::uint8_t* row, std::int32_t limit) {
        for (std::int32_t x = 0; x < limit; ++x)
            if (matches(row, x))
                return x;
        return limit;
    });
}

// Like walkPixels, but each row is first tested as a whole by matcher.rowMayMatch, a
// loop simple enough for the compiler to run on many pixels at once. It may raise a
// false alarm but never misses a match; only rows that raise one are read pixel by pixel.
template <typename Matcher>
std::optional<Point> walkFilteredRows(const Bitmap& bitmap, Point area, const Matcher& matcher)
{
    return walkRows(bitmap, area, [&](const std::uint8_t* row, std::int32_t limit) {
        if (!matcher.rowMayMatch(row, limit))
            return limit;
        for (std::int32_t x = 0; x < limit; ++x)
            if (matcher.pixel(row, x))
                return x;
        return limit;
    });
}

// 24 bits: three bytes blue, green, red, compared with the colour's own bytes.
std::optional<Point> find24(const Bitmap& bitmap, Point area, TColor colour)
{
    const auto stored = static_cast<Stored24>(blueOf(colour) | greenOf(colour) << 8 | redOf(colour) << 16);
    return walkRows(bitmap, area,
                    [&](const std::uint8_t* row, std::int32_t limit) { return firstPixel24(row, limit, stored); });
}

// 32 bits whose red, green and blue are whole bytes: the bits under the masks, compared
// with the colour placed under them. The other bits (alpha or unused) are ignored.
struct MatchMasked32 {
    std::uint32_t mask;
    std::uint32_t key;

    bool pixel(const std::uint8_t* row, std::int32_t x) const
    {
        return (load32(row + 4 * static_cast<std::size_t>(x)) & mask) == key;
    }

    bool rowMayMatch(const std::uint8_t* row, std::int32_t limit) const
    {
        return hasMaskedWord(row, static_cast<std::size_t>(limit), mask, key);
    }
};

// A mask of 8 bits in a row reads its channel unchanged.
bool isByteMask(std::uint32_t mask) { return mask != 0 && (mask >> std::countr_zero(mask)) == 0xFF; }

std::optional<Point> find32(const Bitmap& bitmap, Point area, TColor colour)
{
    const ColourMasks m = bitmap.effectiveMasks();
    const bool byteChannels = isByteMask(m.red) && isByteMask(m.green) && isByteMask(m.blue) && (m.red & m.green) == 0
        && (m.red & m.blue) == 0 && (m.green & m.blue) == 0;
    if (byteChannels) {
        const std::uint32_t key = (std::uint32_t{redOf(colour)} << std::countr_zero(m.red))
            | (std::uint32_t{greenOf(colour)} << std::countr_zero(m.green))
            | (std::uint32_t{blueOf(colour)} << std::countr_zero(m.blue));
        return walkFilteredRows(bitmap, area, MatchMasked32{m.red | m.green | m.blue, key});
    }
    // Other masks widen or narrow their channels, so several stored values can give the
    // colour; compare the decoded colour instead.
    return walkPixels(bitmap, area, [&](const std::uint8_t* row, std::int32_t x) {
        return bitmap.decodeStored(load32(row + 4 * static_cast<std::size_t>(x))) == colour;
    });
}

// 16 bits: every stored value that decodes to the colour (bits outside the masks, and
// channels narrower than their mask, let several values do so).
std::optional<Point> find16(const Bitmap& bitmap, Point area, TColor colour)
{
    std::bitset<65536> matching;
    for (std::uint32_t v = 0; v < matching.size(); ++v)
        if (bitmap.decodeStored(v) == colour)
            matching.set(v);
    if (matching.none())
        return std::nullopt;
    return walkPixels(bitmap, area, [&](const std::uint8_t* row, std::int32_t x) {
        const std::uint8_t* p = row + 2 * static_cast<std::size_t>(x);
        return matching.test(static_cast<std::size_t>(p[0] | (p[1] << 8)));
    });
}

// 1, 4 and 8 bits: every index whose colour is the one searched for. Several entries
// of the table may hold it, and indices past the table read as black.
std::optional<Point> findIndexed(const Bitmap& bitmap, Point area, TColor colour)
{
    std::array<bool, 256> matching{};
    const std::uint32_t indices = std::uint32_t{1} << bitsPerPixel(bitmap.format());
    bool any = false;
    for (std::uint32_t i = 0; i < indices; ++i) {
        matching[i] = bitmap.decodeStored(i) == colour;
        any = any || matching[i];
    }
    if (!any)
        return std::nullopt;
    if (bitmap.format() == PixelFormat::Bits8)
        return walkPixels(bitmap, area, [&](const std::uint8_t* row, std::int32_t x) { return matching[row[x]]; });
    return walkPixels(bitmap, area,
                      [&](const std::uint8_t* row, std::int32_t x) { return matching[bitmap.storedValue(row, x)]; });
}

// The columns and rows searched: Image1's or the whole picture's.
Point areaOf(const Bitmap& bitmap, SearchArea area)
{
    return area == SearchArea::Image1 ? Point{kSearchColumns, kSearchRows} : Point{bitmap.width(), bitmap.height()};
}

} // namespace

std::optional<Point> findColour(const Bitmap& bitmap, TColor colour, SearchArea searched) noexcept
{
    const Point area = areaOf(bitmap, searched);
    // Pixel reads inside the bitmap give 0..16777215 only.
    if (colour < 0 || colour > kWhite || bitmap.empty())
        return std::nullopt;
    switch (bitmap.format()) {
    case PixelFormat::Bits1:
    case PixelFormat::Bits4:
    case PixelFormat::Bits8:
        return findIndexed(bitmap, area, colour);
    case PixelFormat::Bits16:
        return find16(bitmap, area, colour);
    case PixelFormat::Bits24:
        return find24(bitmap, area, colour);
    case PixelFormat::Bits32:
        return find32(bitmap, area, colour);
    }
    return std::nullopt;
}

std::optional<Point> findColourByPixelReads(const Bitmap& bitmap, TColor colour, SearchArea searched) noexcept
{
    // Points outside the bitmap read as -1, which is never a colour searched for.
    if (colour == kNoColour)
        return std::nullopt;
    const Point area = areaOf(bitmap, searched);
    for (std::int32_t x = 0; x < area.x; ++x)
        for (std::int32_t y = 0; y < area.y; ++y)
            if (bitmap.pixel(x, y) == colour)
                return Point{x, y};
    return std::nullopt;
}

} // namespace hexopal
