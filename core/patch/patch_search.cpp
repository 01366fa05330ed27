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

// A patch as 24-bit rows (blue, green, red bytes), with its anchor: the pixel whose
// colour is rarest in the patch, so that the row scans stop at few places.
struct PatchRows {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> bytes;
    Point anchor;
    Stored24 anchorColour = 0;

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
            for (std::int32_t x = 0; x < width; ++x) {
                const TColor c = patch.at(x, y);
                if (counts[c] < fewest) {
                    fewest = counts[c];
                    anchor = {x, y};
                    anchorColour = static_cast<Stored24>(blueOf(c) | greenOf(c) << 8 | redOf(c) << 16);
                }
            }
    }
    const std::uint8_t* row(std::int32_t y) const { return bytes.data() + 3 * static_cast<std::size_t>(width) * y; }
};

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

std::int32_t nextWithinPortable(const std::uint8_t* row, std::int32_t from, std::int32_t limit, Stored24 colour,
                                int tolerance)
{
    for (std::int32_t x = from; x < limit; ++x)
        if (pixelWithin(row + 3 * static_cast<std::size_t>(x), colour, tolerance))
            return x;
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

    // Bit i set where pixel i of the eight from p lies within the tolerance; reads the
    // bytes p .. p + 27.
    __attribute__((target("avx2"))) unsigned hits(const std::uint8_t* p) const
    {
        __m256i v = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        v = _mm256_inserti128_si256(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12)), 1);
        v = _mm256_shuffle_epi8(v, spread_);
        const __m256i distance = _mm256_or_si256(_mm256_subs_epu8(v, wanted_), _mm256_subs_epu8(wanted_, v));
        const __m256i over = _mm256_subs_epu8(distance, slack_);
        const __m256i within = _mm256_cmpeq_epi32(over, _mm256_setzero_si256());
        return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(within)));
    }

private:
    __m256i spread_;
    __m256i wanted_;
    __m256i slack_;
};

__attribute__((target("avx2"))) std::int32_t nextWithinAvx2(const std::uint8_t* row, std::int32_t from,
                                                            std::int32_t limit, std::int32_t rowPixels, Stored24 colour,
                                                            int tolerance)
{
    const Within24 within(colour, tolerance);
    const auto at = [row](std::int32_t x) { return row + 3 * static_cast<std::size_t>(x); };
    // The eight pixels at x read bytes 3x .. 3x + 27: inside the row's pixels while
    // x + 10 <= rowPixels.
    const std::int32_t end = std::min(limit, rowPixels - 2);
    std::int32_t x = from;
    for (; x + 32 <= end; x += 32) {
        const unsigned hits = within.hits(at(x)) | within.hits(at(x + 8)) << 8 | within.hits(at(x + 16)) << 16
            | within.hits(at(x + 24)) << 24;
        if (hits != 0)
            return x + std::countr_zero(hits);
    }
    for (; x + 8 <= end; x += 8)
        if (const unsigned hits = within.hits(at(x)); hits != 0)
            return x + std::countr_zero(hits);
    return nextWithinPortable(row, x, limit, colour, tolerance);
}
#endif

// The first x from `from` below limit whose pixel is the colour within the tolerance.
std::int32_t nextAnchor(const std::uint8_t* row, std::int32_t from, std::int32_t limit, std::int32_t rowPixels,
                        Stored24 colour, int tolerance)
{
    if (from >= limit)
        return limit;
    if (tolerance == 0)
        return from + firstPixel24(row + 3 * static_cast<std::size_t>(from), limit - from, colour);
#ifdef HEXOPAL_X86_VECTORS
    if (hasAvx2())
        return nextWithinAvx2(row, from, limit, rowPixels, colour, tolerance);
#endif
    (void)rowPixels;
    return nextWithinPortable(row, from, limit, colour, tolerance);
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
    const std::int32_t limit = rows.width() - patch.width + 1 + patch.anchor.x;
    for (std::int32_t y = 0; y + patch.height <= rows.height(); ++y) {
        const std::uint8_t* row = rows.rowData(y + patch.anchor.y);
        for (std::int32_t x = patch.anchor.x;; ++x) {
            x = nextAnchor(row, x, limit, rows.width(), patch.anchorColour, tolerance);
            if (x >= limit)
                break;
            const Point corner{x - patch.anchor.x, y};
            if (matchesAtCorner(rows, patch, corner, tolerance) && !found(corner))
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
    Rect previous{};
    for (int size = kSmallestPatchSize; size <= kLargestPatchSize; size += 2) {
        const Rect rect = patchRect(picture, point, size);
        if (rect == previous)
            break; // the picture is smaller than the patch: no larger one exists
        previous = rect;
        Patch patch = cutPatch(picture, rect, point);
        const auto other = elsewhere(rows, picture, patch, tolerance, point);
        if (!other)
            return patch;
        // A patch that matches at the other place holds every smaller one around the
        // point there too; so the sizes that still match there are passed over at once.
        while (size + 2 <= kLargestPatchSize) {
            const Rect larger = patchRect(picture, point, size + 2);
            if (larger == previous)
                break;
            const Patch next = cutPatch(picture, larger, point);
            if (!matchesByPixelReads(picture, next, tolerance, patchCorner(next, *other)))
                break;
            previous = larger;
            size += 2;
        }
    }
    return std::nullopt;
}

} // namespace hexopal
