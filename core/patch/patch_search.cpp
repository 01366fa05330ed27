#include "patch/patch_search.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>

#include "check/point_pattern.h"
#include "cpu/vector_intrinsics.h"
#include "search/row_scan24.h"

namespace hexopal {

namespace {

// The picture's pixels as 24-bit rows: the picture itself when it is stored so, else a
// copy; none when the copy would pass the memory limit.
class Rows24 {
public:
    explicit Rows24(const Bitmap& picture) : rows_(&picture)
    {
        if (picture.format() == PixelFormat::Bits24)
            return;
        auto copy = Bitmap::create(picture.width(), picture.height(), PixelFormat::Bits24);
        if (!copy) {
            rows_ = nullptr;
            return;
        }
        copy_ = std::move(copy.value());
        const Rect all{0, 0, picture.width(), picture.height()};
        copy_.copyRect(all, picture, all);
        rows_ = &copy_;
    }
    const Bitmap* rows() const { return rows_; }

private:
    const Bitmap* rows_;
    Bitmap copy_;
};

Stored24 stored24(TColor c) { return static_cast<Stored24>(blueOf(c) | greenOf(c) << 8 | redOf(c) << 16); }

// A patch as 24-bit rows (blue, green, red bytes), with two anchors in one row: the pixel
// whose colour is rarest in the patch, so that the row scans stop at few places, and the
// pixel of its row farthest from that colour, which a tolerant scan also asks for (a
// tolerance lets many neighbouring colours through, which one anchor alone would not
// stop).
struct PatchRows {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> bytes;
    Point anchor;
    std::int32_t secondX = 0; // the second anchor, in the anchor's row
    Stored24 anchorColour = 0;
    Stored24 secondColour = 0;

    explicit PatchRows(const Patch& patch) : width(patch.width), height(patch.height)
    {
        bytes.reserve(patch.pixels.size() * 3);
        std::map<TColor, int> counts;
        for (const TColor c : patch.pixels) {
            bytes.insert(bytes.end(), {blueOf(c), greenOf(c), redOf(c)});
            ++counts[c];
        }
        int fewest = static_cast<int>(patch.pixels.size()) + 1;
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                if (const int count = counts[patch.at(x, y)]; count < fewest) {
                    fewest = count;
                    anchor = {x, y};
                }
        const TColor first = patch.at(anchor.x, anchor.y);
        int farthest = -1;
        for (std::int32_t x = 0; x < width; ++x)
            if (const int distance = channelDistance(first, patch.at(x, anchor.y)); distance > farthest) {
                farthest = distance;
                secondX = x;
            }
        anchorColour = stored24(first);
        secondColour = stored24(patch.at(secondX, anchor.y));
    }
    const std::uint8_t* row(std::int32_t y) const { return bytes.data() + 3 * static_cast<std::size_t>(width) * y; }
};

HEXOPAL_WIDE_VECTORS
bool bytesWithin(const std::uint8_t* a, const std::uint8_t* b, std::size_t length, int tolerance)
{
    int largest = 0;
    for (std::size_t i = 0; i < length; ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest <= tolerance;
}

bool pixelWithin(const std::uint8_t* p, Stored24 colour, int tolerance)
{
    return std::abs(p[0] - static_cast<int>(colour & 0xFF)) <= tolerance
        && std::abs(p[1] - static_cast<int>((colour >> 8) & 0xFF)) <= tolerance
        && std::abs(p[2] - static_cast<int>(colour >> 16)) <= tolerance;
}

// The rows of the two anchors at corner 0: the scans below look at pixel c of each for
// the place whose top-left pixel is c.
struct AnchorRows {
    const std::uint8_t* first;
    const std::uint8_t* second;
    Stored24 firstColour;
    Stored24 secondColour;
};

std::int32_t nextCornerPortable(const AnchorRows& rows, std::int32_t from, std::int32_t limit, int tolerance)
{
    for (std::int32_t c = from; c < limit; ++c)
        if (pixelWithin(rows.first + 3 * static_cast<std::size_t>(c), rows.firstColour, tolerance)
            && pixelWithin(rows.second + 3 * static_cast<std::size_t>(c), rows.secondColour, tolerance))
            return c;
    return limit;
}

#ifdef HEXOPAL_X86_VECTORS
// Eight pixels at a time: each 128-bit half loads four pixels (16 bytes, 12 used) and
// spreads them into 32-bit lanes of blue, green, red and red again; a lane is zero after
// the saturating compare exactly where every channel lies within the tolerance.
class Within24 {
public:
    __attribute__((target("avx2"))) Within24(Stored24 colour, int tolerance)
        : spread_(_mm256_setr_epi8(0, 1, 2, 2, 3, 4, 5, 5, 6, 7, 8, 8, 9, 10, 11, 11, 0, 1, 2, 2, 3, 4, 5, 5, 6, 7, 8,
                                   8, 9, 10, 11, 11)),
          wanted_(_mm256_set1_epi32(static_cast<int>(colour | (colour & 0xFF0000u) << 8))),
          slack_(_mm256_set1_epi8(static_cast<char>(tolerance)))
    { }

    // All ones in lane i where pixel i of the eight from p lies within the tolerance;
    // reads the bytes p .. p + 27.
    __attribute__((target("avx2"))) __m256i within(const std::uint8_t* p) const
    {
        __m256i v = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        v = _mm256_inserti128_si256(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12)), 1);
        v = _mm256_shuffle_epi8(v, spread_);
        const __m256i distance = _mm256_or_si256(_mm256_subs_epu8(v, wanted_), _mm256_subs_epu8(wanted_, v));
        return _mm256_cmpeq_epi32(_mm256_subs_epu8(distance, slack_), _mm256_setzero_si256());
    }

private:
    __m256i spread_;
    __m256i wanted_;
    __m256i slack_;
};

// Bit i set where both anchors of the place with top-left pixel c + i match.
__attribute__((target("avx2"))) unsigned bothWithin(const Within24& first, const Within24& second,
                                                    const AnchorRows& rows, std::int32_t c)
{
    const std::size_t at = 3 * static_cast<std::size_t>(c);
    const __m256i both = _mm256_and_si256(first.within(rows.first + at), second.within(rows.second + at));
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(both)));
}

__attribute__((target("avx2"))) std::int32_t nextCornerAvx2(const AnchorRows& rows, std::int32_t from,
                                                            std::int32_t limit, std::int32_t end, int tolerance)
{
    const Within24 first(rows.firstColour, tolerance);
    const Within24 second(rows.secondColour, tolerance);
    std::int32_t c = from;
    for (; c + 32 <= end; c += 32) {
        const unsigned found = bothWithin(first, second, rows, c) | bothWithin(first, second, rows, c + 8) << 8
            | bothWithin(first, second, rows, c + 16) << 16 | bothWithin(first, second, rows, c + 24) << 24;
        if (found != 0)
            return c + std::countr_zero(found);
    }
    for (; c + 8 <= end; c += 8)
        if (const unsigned found = bothWithin(first, second, rows, c); found != 0)
            return c + std::countr_zero(found);
    return nextCornerPortable(rows, c, limit, tolerance);
}
#endif

// The first top-left pixel c from `from` below limit where both anchors lie within the
// tolerance. An exact scan looks for the first anchor alone with the colour search's
// own scan and tests the second at each find.
std::int32_t nextCorner(const AnchorRows& rows, std::int32_t from, std::int32_t limit, std::int32_t rowPixels,
                        std::int32_t farthestAnchor, int tolerance)
{
    if (tolerance == 0) {
        for (std::int32_t c = from; c < limit; ++c) {
            c += firstPixel24(rows.first + 3 * static_cast<std::size_t>(c), limit - c, rows.firstColour);
            if (c >= limit || pixelWithin(rows.second + 3 * static_cast<std::size_t>(c), rows.secondColour, 0))
                return c;
        }
        return limit;
    }
#ifdef HEXOPAL_X86_VECTORS
    // The eight pixels at c read bytes up to 3 (c + anchor) + 27: inside the row's
    // pixels while c + anchor + 10 <= rowPixels.
    if (hasAvx2())
        return nextCornerAvx2(rows, from, limit, std::min(limit, rowPixels - farthestAnchor - 2), tolerance);
#endif
    (void)rowPixels;
    (void)farthestAnchor;
    return nextCornerPortable(rows, from, limit, tolerance);
}

bool matchesAtCorner(const Bitmap& rows, const PatchRows& patch, Point corner, int tolerance)
{
    const std::size_t length = 3 * static_cast<std::size_t>(patch.width);
    for (std::int32_t y = 0; y < patch.height; ++y) {
        const std::uint8_t* at = rows.rowData(corner.y + y) + 3 * static_cast<std::size_t>(corner.x);
        const bool same = tolerance == 0 ? std::memcmp(at, patch.row(y), length) == 0
                                         : bytesWithin(at, patch.row(y), length, tolerance);
        if (!same)
            return false;
    }
    return true;
}

// Calls found(corner) for every top-left pixel where the patch matches, in row order,
// until it returns false.
template <typename Found> void scanPatch(const Bitmap& rows, const PatchRows& patch, int tolerance, Found&& found)
{
    if (patch.width == 0 || patch.height == 0 || patch.width > rows.width() || patch.height > rows.height())
        return;
    const std::int32_t corners = rows.width() - patch.width + 1;
    const std::int32_t farthest = std::max(patch.anchor.x, patch.secondX);
    for (std::int32_t y = 0; y + patch.height <= rows.height(); ++y) {
        const std::uint8_t* row = rows.rowData(y + patch.anchor.y);
        const AnchorRows anchors{row + 3 * static_cast<std::size_t>(patch.anchor.x),
                                 row + 3 * static_cast<std::size_t>(patch.secondX), patch.anchorColour,
                                 patch.secondColour};
        for (std::int32_t x = 0;; ++x) {
            x = nextCorner(anchors, x, corners, rows.width(), farthest, tolerance);
            if (x >= corners)
                break;
            if (matchesAtCorner(rows, patch, {x, y}, tolerance) && !found(Point{x, y}))
                return;
        }
    }
}

bool matchesByPixelReads(const Bitmap& picture, const Patch& patch, int tolerance, Point corner)
{
    if (corner.x < 0 || corner.y < 0 || corner.x + patch.width > picture.width()
        || corner.y + patch.height > picture.height())
        return false;
    for (std::int32_t y = 0; y < patch.height; ++y)
        for (std::int32_t x = 0; x < patch.width; ++x)
            if (channelDistance(patch.at(x, y), picture.pixel(corner.x + x, corner.y + y)) > tolerance)
                return false;
    return true;
}

} // namespace

TestMatches findPatchByPixelReads(const Bitmap& picture, const Patch& patch, int tolerance)
{
    TestMatches matches(picture.width(), picture.height());
    for (std::int32_t y = 0; y + patch.height <= picture.height(); ++y)
        for (std::int32_t x = 0; x + patch.width <= picture.width(); ++x)
            if (!patch.empty() && matchesByPixelReads(picture, patch, tolerance, {x, y}))
                matches.row(y + patch.point.y)[(x + patch.point.x) / 64] |= std::uint64_t{1}
                    << ((x + patch.point.x) % 64);
    matches.recount();
    return matches;
}

TestMatches findPatch(const Bitmap& picture, const Patch& patch, int tolerance)
{
    const Rows24 rows(picture);
    if (rows.rows() == nullptr)
        return findPatchByPixelReads(picture, patch, tolerance);
    TestMatches matches(picture.width(), picture.height());
    scanPatch(*rows.rows(), PatchRows(patch), tolerance, [&](Point corner) {
        const std::int32_t x = corner.x + patch.point.x;
        matches.row(corner.y + patch.point.y)[x / 64] |= std::uint64_t{1} << (x % 64);
        return true;
    });
    matches.recount();
    return matches;
}

namespace {

std::optional<Point> elsewhere(const Rows24& rows, const Bitmap& picture, const Patch& patch, int tolerance, Point at)
{
    const Point own = patchCorner(patch, at);
    std::optional<Point> other;
    const auto note = [&](Point corner) {
        if (corner == own)
            return true;
        other = Point{corner.x + patch.point.x, corner.y + patch.point.y};
        return false;
    };
    if (rows.rows() != nullptr) {
        scanPatch(*rows.rows(), PatchRows(patch), tolerance, note);
        return other;
    }
    for (std::int32_t y = 0; y + patch.height <= picture.height(); ++y)
        for (std::int32_t x = 0; x + patch.width <= picture.width(); ++x)
            if (matchesByPixelReads(picture, patch, tolerance, {x, y}) && !note({x, y}))
                return other;
    return other;
}

} // namespace

std::optional<Point> patchElsewhere(const Bitmap& picture, const Patch& patch, int tolerance, Point at)
{
    return elsewhere(Rows24(picture), picture, patch, tolerance, at);
}

std::optional<Patch> smallestUniquePatch(const Bitmap& picture, Point point, int tolerance)
{
    if (!picture.contains(point.x, point.y))
        return std::nullopt;
    const Rows24 rows(picture);
    const std::vector<Rect> rects = patchRects(picture, point);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        Patch patch = cutPatch(picture, rects[i], point);
        const auto other = elsewhere(rows, picture, patch, tolerance, point);
        if (!other)
            return patch;
        // A patch that matches at the other place holds every smaller one around the
        // point there too; so the sizes that still match there are passed over at once.
        while (i + 1 < rects.size()) {
            const Patch next = cutPatch(picture, rects[i + 1], point);
            if (!matchesByPixelReads(picture, next, tolerance, patchCorner(next, *other)))
                break;
            ++i;
        }
    }
    return std::nullopt;
}

} // namespace hexopal
