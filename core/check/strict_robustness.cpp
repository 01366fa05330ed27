#include "check/strict_robustness.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "check/row_masks.h"
#include "cpu/vector_intrinsics.h"

namespace hexopal {

namespace {

// A value expected that is neither a colour nor -1: its high byte differs from that of
// every decoded pixel (0) and of the outside (0xFF), so it never matches.
constexpr std::uint32_t kNoValueKey = 0xFE000000u;

// The nine points of the strict test along one row: where each reads its values (the
// row of the point's neighbour, moved by its column offset) and the value it expects.
struct Probes {
    std::array<const std::uint32_t*, 9> at{};
    std::array<std::uint32_t, 9> keys{};
};

// The strict distance of one decoded point: the largest byte difference of the three
// colour bytes over the nine points, or kNeverMatches when a high byte differs (a colour
// against -1 or against no value).
std::uint32_t distancePortable(const Probes& p, std::int32_t x)
{
    std::uint32_t most[4] = {0, 0, 0, 0};
    for (std::size_t k = 0; k < 9; ++k) {
        const std::uint32_t v = p.at[k][x];
        const std::uint32_t key = p.keys[k];
        for (unsigned b = 0; b < 4; ++b) {
            const std::uint32_t a = (v >> (8 * b)) & 0xFF;
            const std::uint32_t e = (key >> (8 * b)) & 0xFF;
            most[b] = std::max(most[b], a > e ? a - e : e - a);
        }
    }
    return most[3] != 0 ? kNeverMatches : std::max({most[0], most[1], most[2]});
}

// A block of points whose distances so far all reach the least found cannot lower it:
// whether any of the sixteen is still below it.
bool anyBelow(const std::uint8_t (&most)[64], std::uint32_t least)
{
    // Colour bytes must stay under the least, the high byte at 0.
    const auto limit = static_cast<std::uint8_t>(std::min<std::uint32_t>(least - 1, 255));
    std::uint8_t over[64];
    for (int j = 0; j < 64; ++j) {
        const std::uint8_t allowed = j % 4 == 3 ? 0 : limit;
        over[j] = static_cast<std::uint8_t>(most[j] > allowed ? most[j] - allowed : 0);
    }
    std::uint32_t lanes[16];
    std::memcpy(lanes, over, sizeof lanes);
    bool any = false;
    for (std::uint32_t lane : lanes)
        any |= lane == 0;
    return any;
}

std::uint32_t leastDistancePortable(const Probes& p, std::int32_t from, std::int32_t to, std::uint32_t least)
{
    // Sixteen points at a time as 64 bytes, in loops the compiler runs on many bytes at
    // once: each probe's byte differences from its key, kept as their largest.
    constexpr int kPoints = 16;
    std::uint8_t keys[9][4 * kPoints];
    for (std::size_t k = 0; k < 9; ++k)
        for (int i = 0; i < kPoints; ++i)
            std::memcpy(keys[k] + 4 * i, &p.keys[k], 4);
    std::int32_t x = from;
    for (; x + kPoints <= to; x += kPoints) {
        if (least == 0)
            return 0; // nothing lies nearer than an exact copy
        std::uint8_t most[4 * kPoints] = {};
        for (std::size_t k = 0; k < 9; ++k) {
            std::uint8_t bytes[4 * kPoints];
            std::memcpy(bytes, p.at[k] + x, sizeof bytes);
            for (int j = 0; j < 4 * kPoints; ++j) {
                const auto difference = static_cast<std::uint8_t>(std::max(bytes[j], keys[k][j])
                                                                  - std::min(bytes[j], keys[k][j]));
                most[j] = std::max(most[j], difference);
            }
            // After the centre, most blocks are already too far to matter.
            if (k == 0 && !anyBelow(most, least))
                break;
        }
        // Then each point's distance, again on all sixteen at once.
        std::uint32_t lanes[kPoints];
        std::memcpy(lanes, most, sizeof lanes);
        for (int i = 0; i < kPoints; ++i) {
            const std::uint32_t v = lanes[i];
            const std::uint32_t colour = std::max(std::max(v & 0xFF, (v >> 8) & 0xFF), (v >> 16) & 0xFF);
            least = std::min(least, (v >> 24) != 0 ? std::uint32_t{kNeverMatches} : colour);
        }
    }
    for (; x < to; ++x)
        least = std::min(least, distancePortable(p, x));
    return least;
}

#ifdef HEXOPAL_X86_VECTORS
// The least of a vector's lanes and of the points past its last whole step.
std::uint32_t leastWithRest(std::span<const std::uint32_t> lanes, const Probes& p, std::int32_t from, std::int32_t to,
                            std::uint32_t bound)
{
    std::uint32_t least = leastDistancePortable(p, from, to, bound);
    for (std::uint32_t lane : lanes)
        least = std::min(least, lane);
    return least;
}

// Eight points at a time: the byte differences of the nine points kept as their largest
// per byte, then the three colour bytes' largest, or 256 and more for a high byte.
__attribute__((target("avx2"))) std::uint32_t leastDistanceAvx2(const Probes& p, std::int32_t from, std::int32_t to,
                                                                std::uint32_t bound)
{
    __m256i keys[9];
    for (std::size_t k = 0; k < 9; ++k)
        keys[k] = _mm256_set1_epi32(static_cast<int>(p.keys[k]));
    const __m256i lowByte = _mm256_set1_epi32(0xFF);
    const __m256i secondByte = _mm256_set1_epi32(0xFF00);
    __m256i least = _mm256_set1_epi32(kNeverMatches);
    std::int32_t x = from;
    for (; x + 8 <= to; x += 8) {
        __m256i most = _mm256_setzero_si256();
        for (std::size_t k = 0; k < 9; ++k) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p.at[k] + x));
            most = _mm256_max_epu8(most, _mm256_or_si256(_mm256_subs_epu8(v, keys[k]), _mm256_subs_epu8(keys[k], v)));
        }
        __m256i colour = _mm256_max_epu8(most, _mm256_srli_epi32(most, 8));
        colour = _mm256_max_epu8(colour, _mm256_srli_epi32(colour, 16));
        const __m256i distance = _mm256_max_epu32(_mm256_and_si256(colour, lowByte),
                                                  _mm256_and_si256(_mm256_srli_epi32(most, 16), secondByte));
        least = _mm256_min_epu32(least, distance);
    }
    alignas(32) std::uint32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), least);
    return leastWithRest(lanes, p, x, to, bound);
}

// The same sixteen points at a time.
__attribute__((target("avx512f,avx512bw"))) std::uint32_t leastDistance512(const Probes& p, std::int32_t from,
                                                                           std::int32_t to, std::uint32_t bound)
{
    __m512i keys[9];
    for (std::size_t k = 0; k < 9; ++k)
        keys[k] = _mm512_set1_epi32(static_cast<int>(p.keys[k]));
    const __m512i lowByte = _mm512_set1_epi32(0xFF);
    const __m512i secondByte = _mm512_set1_epi32(0xFF00);
    __m512i least = _mm512_set1_epi32(kNeverMatches);
    std::int32_t x = from;
    for (; x + 16 <= to; x += 16) {
        __m512i most = _mm512_setzero_si512();
        for (std::size_t k = 0; k < 9; ++k) {
            const __m512i v = _mm512_loadu_si512(p.at[k] + x);
            most = _mm512_max_epu8(most, _mm512_or_si512(_mm512_subs_epu8(v, keys[k]), _mm512_subs_epu8(keys[k], v)));
        }
        __m512i colour = _mm512_max_epu8(most, _mm512_srli_epi32(most, 8));
        colour = _mm512_max_epu8(colour, _mm512_srli_epi32(colour, 16));
        const __m512i distance = _mm512_max_epu32(_mm512_and_si512(colour, lowByte),
                                                  _mm512_and_si512(_mm512_srli_epi32(most, 16), secondByte));
        least = _mm512_min_epu32(least, distance);
    }
    alignas(64) std::uint32_t lanes[16];
    _mm512_store_si512(lanes, least);
    return leastWithRest(lanes, p, x, to, bound);
}
#endif

// The least distance over the points from .. to - 1, or `bound` when none is less.
using LeastDistance = std::uint32_t (*)(const Probes&, std::int32_t, std::int32_t, std::uint32_t);

LeastDistance leastDistance()
{
    switch (rowVectors()) {
#ifdef HEXOPAL_X86_VECTORS
    case RowVectors::Avx512:
        return leastDistance512;
    case RowVectors::Avx2:
        return leastDistanceAvx2;
#endif
    default:
        return leastDistancePortable;
    }
}

// The decoded rows within the step of the one being measured, each with `margin` values
// of the outside on either side, so that every neighbour reads from memory alike.
class MarginRows {
public:
    MarginRows(const Bitmap& bitmap, std::int32_t margin)
        : decoder_(bitmap),
          height_(bitmap.height()),
          margin_(static_cast<std::size_t>(margin)),
          stride_(decoder_.paddedWidth() + 2 * margin_),
          outside_(stride_, kPadValue),
          slots_(2 * margin_ + 1),
          values_(slots_.size() * stride_, kPadValue)
    {
        std::fill(slots_.begin(), slots_.end(), -1);
    }

    // Where pixel 0 of row y is (a row outside the picture reads as -1 throughout).
    const std::uint32_t* row(std::int32_t y)
    {
        if (y < 0 || y >= height_)
            return outside_.data() + margin_;
        const std::size_t slot = static_cast<std::size_t>(y) % slots_.size();
        std::uint32_t* values = values_.data() + slot * stride_ + margin_;
        if (slots_[slot] != y) {
            decoder_.decode(y, values);
            slots_[slot] = y;
        }
        return values;
    }

    std::uint32_t key(TColor colour) const
    {
        if (colour == kNoColour)
            return kPadValue;
        return colour >= 0 && colour <= kWhite ? decoder_.key(colour) : kNoValueKey;
    }

private:
    RowDecoder decoder_;
    std::int32_t height_;
    std::size_t margin_;
    std::size_t stride_;
    std::vector<std::uint32_t> outside_;
    std::vector<std::int32_t> slots_;
    std::vector<std::uint32_t> values_;
};

} // namespace

StrictRobustness strictRobustness(const Bitmap& bitmap, const PointPattern& pattern)
{
    StrictRobustness found;
    found.atPick = strictDistanceAt(bitmap, pattern, pattern.point);
    if (bitmap.empty())
        return found;
    MarginRows rows(bitmap, pattern.step);
    std::array<Point, 9> offsets{};
    const auto around = stepNeighbours({0, 0}, pattern.step);
    std::copy(around.begin(), around.end(), offsets.begin() + 1);
    Probes probes;
    probes.keys[0] = rows.key(pattern.centre);
    for (std::size_t k = 0; k < 8; ++k)
        probes.keys[k + 1] = rows.key(pattern.neighbours[k]);
    const LeastDistance least = leastDistance();
    const std::int32_t width = bitmap.width();
    std::uint32_t elsewhere = kNeverMatches;
    for (std::int32_t y = 0; y < bitmap.height(); ++y) {
        for (std::size_t k = 0; k < 9; ++k)
            probes.at[k] = rows.row(y + offsets[k].y) + offsets[k].x;
        if (y == pattern.point.y && pattern.point.x >= 0 && pattern.point.x < width)
            elsewhere = least(probes, pattern.point.x + 1, width, least(probes, 0, pattern.point.x, elsewhere));
        else
            elsewhere = least(probes, 0, width, elsewhere);
    }
    found.elsewhere = static_cast<int>(elsewhere);
    return found;
}

} // namespace hexopal
