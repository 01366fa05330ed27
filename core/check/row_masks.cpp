#include "check/row_masks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "cpu/vector_intrinsics.h"

namespace hexopal {

namespace {

std::uint32_t load32(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint32_t bgr(const std::uint8_t* p) { return p[0] | p[1] << 8 | std::uint32_t{p[2]} << 16; }

void decode24Portable(const std::uint8_t* row, std::int32_t width, std::uint32_t* out)
{
    for (std::int32_t x = 0; x < width; ++x)
        out[x] = bgr(row + 3 * static_cast<std::size_t>(x));
}

HEXOPAL_WIDE_VECTORS
void decode32Portable(const std::uint8_t* row, std::int32_t width, std::uint32_t* out)
{
    for (std::int32_t x = 0; x < width; ++x)
        out[x] = load32(row + 4 * static_cast<std::size_t>(x)) & 0xFFFFFFu;
}

#ifdef HEXOPAL_X86_VECTORS
// Sixteen 24-bit pixels at a time: one byte permutation spreads 48 bytes into sixteen
// 32-bit lanes of blue, green, red and a zero byte.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void decode24Vbmi(const std::uint8_t* row, std::int32_t width,
                                                                         std::uint32_t* out)
{
    alignas(64) static constexpr std::uint8_t kSpread[64] = {
        0,  1,  2,  0,  3,  4,  5,  0,  6,  7,  8,  0,  9,  10, 11, 0,  12, 13, 14, 0,  15, 16,
        17, 0,  18, 19, 20, 0,  21, 22, 23, 0,  24, 25, 26, 0,  27, 28, 29, 0,  30, 31, 32, 0,
        33, 34, 35, 0,  36, 37, 38, 0,  39, 40, 41, 0,  42, 43, 44, 0,  45, 46, 47, 0};
    const __m512i spread = _mm512_load_si512(kSpread);
    const __mmask64 keep = _cvtu64_mask64(0x7777777777777777ull);
    std::int32_t x = 0;
    // A whole 64-byte load stays inside the row's first 3 * width bytes.
    for (; x + 22 <= width; x += 16)
        _mm512_storeu_si512(
            out + x,
            _mm512_maskz_permutexvar_epi8(keep, spread, _mm512_loadu_si512(row + 3 * static_cast<std::size_t>(x))));
    for (; x < width; x += 16) {
        const std::int32_t count = std::min(width - x, 16);
        const __m512i bytes = _mm512_maskz_loadu_epi8(_cvtu64_mask64(~0ull >> (64 - 3 * count)),
                                                      row + 3 * static_cast<std::size_t>(x));
        const __m512i lanes = _mm512_maskz_permutexvar_epi8(keep, spread, bytes);
        _mm512_mask_storeu_epi32(out + x, static_cast<__mmask16>((1u << count) - 1), lanes);
    }
}

// Eight 24-bit pixels at a time: each 128-bit half takes four pixels (12 bytes) and one
// byte shuffle spreads them into 32-bit lanes of blue, green, red and a zero byte.
__attribute__((target("avx2"))) void decode24Avx2(const std::uint8_t* row, std::int32_t width, std::uint32_t* out)
{
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1, 3, 4, 5,
                                            -1, 6, 7, 8, -1, 9, 10, 11, -1);
    std::int32_t x = 0;
    // The second 16-byte load of pixels x + 4 .. x + 7 ends at byte 3 x + 28, inside the
    // row's first 3 * width bytes.
    for (; 3 * static_cast<std::int64_t>(x) + 28 <= 3 * static_cast<std::int64_t>(width); x += 8) {
        const std::uint8_t* p = row + 3 * static_cast<std::size_t>(x);
        const __m256i bytes = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 12),
                                                  reinterpret_cast<const __m128i*>(p));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_shuffle_epi8(bytes, spread));
    }
    decode24Portable(row + 3 * static_cast<std::size_t>(x), width - x, out + x);
}

__attribute__((target("avx2"))) void equalBitsAvx2(const std::uint32_t* values, std::size_t paddedWidth,
                                                   std::uint32_t key, std::uint64_t* words)
{
    const __m256i wanted = _mm256_set1_epi32(static_cast<int>(key));
    for (std::size_t x = 0; x < paddedWidth; x += 64) {
        std::uint64_t w = 0;
        for (unsigned part = 0; part < 8; ++part) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + x + 8 * part));
            const auto bits = static_cast<unsigned>(
                _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(v, wanted))));
            w |= std::uint64_t{bits} << (8 * part);
        }
        words[x / 64] = w;
    }
}

// |a - b| in each byte.
__attribute__((target("avx2"))) inline __m256i byteDistance(__m256i a, __m256i b)
{
    return _mm256_or_si256(_mm256_subs_epu8(a, b), _mm256_subs_epu8(b, a));
}

// The byte distance beyond the tolerance: 0 in every byte of a lane where the value is near.
__attribute__((target("avx2"))) void nearBitsAvx2(const std::uint32_t* values, std::size_t paddedWidth,
                                                  std::uint32_t key, std::uint32_t tolerances, std::uint64_t* words)
{
    const __m256i wanted = _mm256_set1_epi32(static_cast<int>(key));
    const __m256i allowed = _mm256_set1_epi32(static_cast<int>(tolerances));
    const __m256i zero = _mm256_setzero_si256();
    for (std::size_t x = 0; x < paddedWidth; x += 64) {
        std::uint64_t w = 0;
        for (unsigned part = 0; part < 8; ++part) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + x + 8 * part));
            const __m256i beyond = _mm256_subs_epu8(byteDistance(v, wanted), allowed);
            const auto bits = static_cast<unsigned>(
                _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(beyond, zero))));
            w |= std::uint64_t{bits} << (8 * part);
        }
        words[x / 64] = w;
    }
}

__attribute__((target("avx512f,avx512bw"))) void equalBits512(const std::uint32_t* values, std::size_t paddedWidth,
                                                              std::uint32_t key, std::uint64_t* words)
{
    const __m512i wanted = _mm512_set1_epi32(static_cast<int>(key));
    for (std::size_t x = 0; x < paddedWidth; x += 64) {
        std::uint64_t w = 0;
        for (unsigned part = 0; part < 4; ++part)
            w |= std::uint64_t{_mm512_cmpeq_epi32_mask(_mm512_loadu_si512(values + x + 16 * part), wanted)}
                << (16 * part);
        words[x / 64] = w;
    }
}

__attribute__((target("avx512f,avx512bw"))) void nearBits512(const std::uint32_t* values, std::size_t paddedWidth,
                                                             std::uint32_t key, std::uint32_t tolerances,
                                                             std::uint64_t* words)
{
    const __m512i wanted = _mm512_set1_epi32(static_cast<int>(key));
    const __m512i allowed = _mm512_set1_epi32(static_cast<int>(tolerances));
    for (std::size_t x = 0; x < paddedWidth; x += 64) {
        std::uint64_t w = 0;
        for (unsigned part = 0; part < 4; ++part) {
            const __m512i v = _mm512_loadu_si512(values + x + 16 * part);
            const __m512i distance = _mm512_or_si512(_mm512_subs_epu8(v, wanted), _mm512_subs_epu8(wanted, v));
            const __m512i beyond = _mm512_subs_epu8(distance, allowed);
            w |= std::uint64_t{_mm512_testn_epi32_mask(beyond, beyond)} << (16 * part);
        }
        words[x / 64] = w;
    }
}
#endif

#ifdef HEXOPAL_X86_VECTORS
RowCode chosenCode = RowCode::Fastest;

bool runs512() { return chosenCode == RowCode::Fastest && hasByteShuffles512(); }
bool runsAvx2() { return chosenCode != RowCode::Portable && hasAvx2(); }
#endif

#ifdef HEXOPAL_X86_VECTORS
// The tolerance in each of the three low bytes, none in the high one.
std::uint32_t toleranceBytes(int tolerance)
{
    const auto t = static_cast<std::uint32_t>(std::clamp(tolerance, 0, 255));
    return t | t << 8 | t << 16;
}
#endif

} // namespace

RowVectors rowVectors() noexcept
{
#ifdef HEXOPAL_X86_VECTORS
    if (runs512())
        return RowVectors::Avx512;
    if (runsAvx2())
        return RowVectors::Avx2;
#endif
    return RowVectors::None;
}

bool useRowCode(RowCode code) noexcept
{
#ifdef HEXOPAL_X86_VECTORS
    chosenCode = code;
    return code != RowCode::Avx2 || hasAvx2();
#else
    return code != RowCode::Avx2;
#endif
}

RowDecoder::RowDecoder(const Bitmap& bitmap)
    : bitmap_(bitmap),
      padded_((static_cast<std::size_t>(bitmap.width()) + kPixelsPerWord - 1) / kPixelsPerWord * kPixelsPerWord),
      storedOrder_(bitmap.format() == PixelFormat::Bits24 || bitmap.isPlain32())
{ }

std::uint32_t RowDecoder::key(TColor colour) const
{
    if (colour < 0 || colour > kWhite)
        return kPadValue;
    return storedOrder_ ? (blueOf(colour) | greenOf(colour) << 8 | std::uint32_t{redOf(colour)} << 16)
                        : static_cast<std::uint32_t>(colour);
}

void RowDecoder::decode(std::int32_t y, std::uint32_t* out) const
{
    const std::uint8_t* row = bitmap_.rowData(y);
    const std::int32_t width = bitmap_.width();
    if (bitmap_.format() == PixelFormat::Bits24) {
#ifdef HEXOPAL_X86_VECTORS
        if (runs512())
            decode24Vbmi(row, width, out);
        else if (runsAvx2())
            decode24Avx2(row, width, out);
        else
#endif
            decode24Portable(row, width, out);
    } else if (bitmap_.isPlain32()) {
        decode32Portable(row, width, out);
    } else {
        for (std::int32_t x = 0; x < width; ++x)
            out[x] = static_cast<std::uint32_t>(bitmap_.decodeStored(bitmap_.storedValue(row, x)));
    }
    std::fill(out + width, out + padded_, kPadValue);
}

namespace {

// Sixty-four bytes of 0 or 1 as the bits of a word, eight bytes gathered into eight
// bits by one multiplication.
std::uint64_t gatherBits(const std::uint8_t (&flags)[64])
{
    std::uint64_t w = 0;
    for (unsigned k = 0; k < 8; ++k) {
        std::uint64_t bytes;
        std::memcpy(&bytes, flags + 8 * k, sizeof bytes);
        w |= ((bytes * 0x0102040810204080ull) >> 56) << (8 * k);
    }
    return w;
}

} // namespace

void equalBitsPortable(const std::uint32_t* values, std::size_t paddedWidth, std::uint32_t key,
                       std::uint64_t* words) noexcept
{
    for (std::size_t x = 0; x < paddedWidth; x += 64) {
        // A byte per value first (a loop the compiler runs on many values at once), then
        // eight bytes of 0 or 1 gathered into eight bits by one multiplication.
        std::uint8_t equal[64];
        for (unsigned i = 0; i < 64; ++i)
            equal[i] = values[x + i] == key;
        words[x / 64] = key == kPadValue ? 0 : gatherBits(equal);
    }
}

void equalBits(const std::uint32_t* values, std::size_t paddedWidth, std::uint32_t key, std::uint64_t* words) noexcept
{
    if (key == kPadValue) {
        std::fill(words, words + paddedWidth / 64, 0);
        return;
    }
#ifdef HEXOPAL_X86_VECTORS
    if (runs512()) {
        equalBits512(values, paddedWidth, key, words);
        return;
    }
    if (runsAvx2()) {
        equalBitsAvx2(values, paddedWidth, key, words);
        return;
    }
#endif
    equalBitsPortable(values, paddedWidth, key, words);
}

void nearBitsPortable(const std::uint32_t* values, std::size_t paddedWidth, std::uint32_t key, int tolerance,
                      std::uint64_t* words) noexcept
{
    // Byte by byte, as loops the compiler runs on many bytes at once: the distance from
    // the key's byte beyond the tolerance (none allowed in the high byte), then a value
    // whose four bytes are all within is near.
    const auto t = static_cast<std::uint8_t>(std::clamp(tolerance, 0, 255));
    const std::uint32_t allowedWord = t | std::uint32_t{t} << 8 | std::uint32_t{t} << 16;
    std::uint8_t keys[256], allowed[256];
    for (unsigned i = 0; i < 64; ++i) {
        std::memcpy(keys + 4 * i, &key, 4);
        std::memcpy(allowed + 4 * i, &allowedWord, 4);
    }
    for (std::size_t x = 0; x < paddedWidth; x += 64) {
        std::uint8_t bytes[256], beyond[256];
        std::memcpy(bytes, values + x, sizeof bytes);
        for (unsigned j = 0; j < 256; ++j) {
            const auto distance = static_cast<std::uint8_t>(std::max(bytes[j], keys[j]) - std::min(bytes[j], keys[j]));
            beyond[j] = static_cast<std::uint8_t>(distance > allowed[j] ? distance - allowed[j] : 0);
        }
        std::uint8_t near[64];
        for (unsigned i = 0; i < 64; ++i) {
            std::uint32_t lane;
            std::memcpy(&lane, beyond + 4 * i, 4);
            near[i] = lane == 0;
        }
        words[x / 64] = key == kPadValue ? 0 : gatherBits(near);
    }
}

void nearBits(const std::uint32_t* values, std::size_t paddedWidth, std::uint32_t key, int tolerance,
              std::uint64_t* words) noexcept
{
    if (key == kPadValue) {
        std::fill(words, words + paddedWidth / 64, 0);
        return;
    }
#ifdef HEXOPAL_X86_VECTORS
    if (runs512()) {
        nearBits512(values, paddedWidth, key, toleranceBytes(tolerance), words);
        return;
    }
    if (runsAvx2()) {
        nearBitsAvx2(values, paddedWidth, key, toleranceBytes(tolerance), words);
        return;
    }
#endif
    nearBitsPortable(values, paddedWidth, key, tolerance, words);
}

} // namespace hexopal
