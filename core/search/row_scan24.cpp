#include "search/row_scan24.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "cpu/vector_intrinsics.h"

namespace hexopal {

namespace {

// True when the bytes of the colour follow each other anywhere in the first length
// bytes: at the start of a pixel a match; across two neighbouring pixels a false alarm.
// Testing every byte offset keeps the loop free of a three-byte stride, so the
// compiler turns it into vector code.
HEXOPAL_WIDE_VECTORS
bool hasByteTriple(const std::uint8_t* bytes, std::size_t length, std::uint8_t first, std::uint8_t second,
                   std::uint8_t third)
{
    // The smallest difference over the row is 0 exactly where the bytes are found.
    std::uint8_t least = 0xFF;
    for (std::size_t i = 0; i + 2 < length; ++i) {
        const auto diff = static_cast<std::uint8_t>((bytes[i] ^ first) | (bytes[i + 1] ^ second)
                                                    | (bytes[i + 2] ^ third));
        least = std::min(least, diff);
    }
    return least == 0;
}

#ifdef HEXOPAL_X86_VECTORS
// Sixteen pixels at a time: one byte permutation spreads 48 bytes into sixteen 32-bit
// lanes holding blue, green, red and red again, which equal the colour exactly at a
// match. Pixel-aligned, so there are no false alarms.
class Spread24 {
public:
    __attribute__((target("avx512f,avx512bw,avx512vbmi"))) explicit Spread24(Stored24 colour)
        : spread_(_mm512_load_si512(kSpread)),
          wanted_(_mm512_set1_epi32(static_cast<int>(colour | (colour & 0xFF0000u) << 8)))
    { }

    // Whole 64-byte loads stay inside the first 3 * limit bytes for these pixels (16 of
    // their bytes go unused); the rest are read through masked loads, which never touch
    // the bytes masked off.
    static std::int32_t wholeLoadsEnd(std::int32_t limit) { return limit >= 22 ? (limit - 22) / 16 * 16 + 16 : 0; }

    // Each lane is 0 where its pixel is the colour.
    __attribute__((target("avx512f,avx512bw,avx512vbmi"))) __m512i whole(const std::uint8_t* pixels) const
    {
        return _mm512_xor_si512(_mm512_permutexvar_epi8(spread_, _mm512_loadu_si512(pixels)), wanted_);
    }

    // The same for the first count (1..16) pixels; the other lanes are never 0.
    __attribute__((target("avx512f,avx512bw,avx512vbmi"))) __m512i part(const std::uint8_t* pixels,
                                                                        std::int32_t count) const
    {
        const __m512i bytes = _mm512_maskz_loadu_epi8(_cvtu64_mask64(~0ull >> (64 - 3 * count)), pixels);
        const __mmask16 lanes = static_cast<__mmask16>((1u << count) - 1);
        return _mm512_mask_xor_epi32(_mm512_set1_epi32(-1), lanes, _mm512_permutexvar_epi8(spread_, bytes), wanted_);
    }

private:
    alignas(64) static constexpr std::uint8_t kSpread[64] = {
        0,  1,  2,  2,  3,  4,  5,  5,  6,  7,  8,  8,  9,  10, 11, 11, 12, 13, 14, 14, 15, 16,
        17, 17, 18, 19, 20, 20, 21, 22, 23, 23, 24, 25, 26, 26, 27, 28, 29, 29, 30, 31, 32, 32,
        33, 34, 35, 35, 36, 37, 38, 38, 39, 40, 41, 41, 42, 43, 44, 44, 45, 46, 47, 47};
    __m512i spread_;
    __m512i wanted_;
};

// Most rows hold no match: the whole row is first reduced to its smallest lane with no
// branch in the loop, and only a row that holds a match is walked again to place it.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) std::int32_t
firstPixel24Vbmi(const std::uint8_t* row, std::int32_t limit, Stored24 colour)
{
    const Spread24 pixels(colour);
    const std::int32_t end = Spread24::wholeLoadsEnd(limit);
    const auto at = [row](std::int32_t x) { return row + 3 * static_cast<std::size_t>(x); };
    // Two running minimums let two loads be in flight at once.
    __m512i least = _mm512_set1_epi32(-1);
    __m512i leastOther = least;
    std::int32_t x = 0;
    for (; x + 32 <= end; x += 32) {
        least = _mm512_min_epu32(least, pixels.whole(at(x)));
        leastOther = _mm512_min_epu32(leastOther, pixels.whole(at(x + 16)));
    }
    least = _mm512_min_epu32(least, leastOther);
    for (; x < end; x += 16)
        least = _mm512_min_epu32(least, pixels.whole(at(x)));
    for (; x < limit; x += 16)
        least = _mm512_min_epu32(least, pixels.part(at(x), std::min(limit - x, 16)));
    if (_mm512_reduce_min_epu32(least) != 0)
        return std::max<std::int32_t>(limit, 0);
    for (x = 0; x < limit; x += 16) {
        const __m512i lanes = x < end ? pixels.whole(at(x)) : pixels.part(at(x), std::min(limit - x, 16));
        const __mmask16 hits = _mm512_cmpeq_epi32_mask(lanes, _mm512_setzero_si512());
        if (hits != 0)
            return x + std::countr_zero(static_cast<unsigned>(hits));
    }
    return limit;
}
#endif

} // namespace

std::int32_t firstPixel24Portable(const std::uint8_t* row, std::int32_t limit, Stored24 colour) noexcept
{
    const auto blue = static_cast<std::uint8_t>(colour);
    const auto green = static_cast<std::uint8_t>(colour >> 8);
    const auto red = static_cast<std::uint8_t>(colour >> 16);
    if (limit <= 0 || !hasByteTriple(row, 3 * static_cast<std::size_t>(limit), blue, green, red))
        return std::max<std::int32_t>(limit, 0);
    for (std::int32_t x = 0; x < limit; ++x) {
        const std::uint8_t* p = row + 3 * static_cast<std::size_t>(x);
        if (p[0] == blue && p[1] == green && p[2] == red)
            return x;
    }
    return limit;
}

std::int32_t firstPixel24(const std::uint8_t* row, std::int32_t limit, Stored24 colour) noexcept
{
#ifdef HEXOPAL_X86_VECTORS
    if (hasByteShuffles512())
        return firstPixel24Vbmi(row, limit, colour);
#endif
    return firstPixel24Portable(row, limit, colour);
}

} // namespace hexopal
