/*
 * Turns a bitmap's rows into one 32-bit value per pixel and compares them with a colour, giving
 * one bit per pixel. RowDecoder settles the padded row length and the byte order of colours once;
 * decode() then fills a row, key() puts a colour into the same order, and equalBits() compares the
 * two. The vector forms, chosen by the processor's features, give the same values as the portable
 * ones.
 */
#include "row_masks.h"

#include <algorithm>
#include <cstring>

#include "processor_features.h"

#ifdef HEXOPAL_X86_VECTORS
#include <immintrin.h>
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif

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

void decode32Portable(const std::uint8_t* row, std::int32_t width, std::uint32_t* out)
{
    // The fourth byte is masked off, so that pixels which differ only there compare as equal.
    for (std::int32_t x = 0; x < width; ++x)
        out[x] = load32(row + 4 * static_cast<std::size_t>(x)) & 0xFFFFFFu;
}

#ifdef HEXOPAL_X86_VECTORS
// Sixteen 24-bit pixels at a time: one byte permutation spreads 48 bytes into sixteen
// 32-bit lanes of blue, green, red and a zero byte.
__attribute__((target("avx512f,avx512bw,avx512vbmi")))
void decode24Vbmi(const std::uint8_t* row, std::int32_t width, std::uint32_t* out)
{
    alignas(64) static constexpr std::uint8_t kSpread[64] = {
        0,  1,  2,  0, 3,  4,  5,  0, 6,  7,  8,  0, 9,  10, 11, 0, 12, 13, 14, 0, 15, 16,
        17, 0, 18, 19, 20, 0, 21, 22, 23, 0, 24, 25, 26, 0, 27, 28, 29, 0, 30, 31, 32, 0,
        33, 34, 35, 0, 36, 37, 38, 0, 39, 40, 41, 0, 42, 43, 44, 0, 45, 46, 47, 0};
    const __m512i spread = _mm512_load_si512(kSpread);
    // Every fourth index in kSpread is a placeholder 0, which alone would copy byte 0 of the load;
    // this mask clears the top byte of each lane instead.
    const __mmask64 keep = _cvtu64_mask64(0x7777777777777777ull);
    std::int32_t x = 0;
    // A whole 64-byte load stays inside the row's first 3 * width bytes.
    for (; x + 22 <= width; x += 16)
        _mm512_storeu_si512(out + x,
                            _mm512_maskz_permutexvar_epi8(keep, spread, _mm512_loadu_si512(row + 3 * static_cast<std::size_t>(x))));
    // The last pixels, at most 21, go through masked loads and stores: with 5 left, 15 bytes are
    // read and 5 values written, nothing beyond. count is at least 1, so the shift stays below 64.
    for (; x < width; x += 16) {
        const std::int32_t count = std::min(width - x, 16);
        const __m512i bytes = _mm512_maskz_loadu_epi8(_cvtu64_mask64(~0ull >> (64 - 3 * count)), row + 3 * static_cast<std::size_t>(x));
        const __m512i lanes = _mm512_maskz_permutexvar_epi8(keep, spread, bytes);
        _mm512_mask_storeu_epi32(out + x, static_cast<__mmask16>((1u << count) - 1), lanes);
    }
}

__attribute__((target("avx512f,avx512bw")))
void equalBits512(const std::uint32_t* values, std::size_t paddedWidth, std::uint32_t key, std::uint64_t* words)
{
    const __m512i wanted = _mm512_set1_epi32(static_cast<int>(key));
    for (std::size_t x = 0; x < paddedWidth; x += 64) {
        std::uint64_t w = 0;
        for (unsigned part = 0; part < 4; ++part)
            w |= std::uint64_t{_mm512_cmpeq_epi32_mask(_mm512_loadu_si512(values + x + 16 * part), wanted)} << (16 * part);
        words[x / 64] = w;
    }
}
#endif

} // namespace

// padded_ is the width rounded up to whole words, so that equalBits() needs no tail: at 64 pixels
// per word, 70 pixels become 128. storedOrder_ must be true for exactly the formats that decode()
// reads without decodeStored().
RowDecoder::RowDecoder(const Bitmap& bitmap)
    : bitmap_(bitmap),
      padded_((static_cast<std::size_t>(bitmap.width()) + kPixelsPerWord - 1) / kPixelsPerWord * kPixelsPerWord),
      storedOrder_(bitmap.format() == PixelFormat::Bits24 || bitmap.isPlain32())
{
}

std::uint32_t RowDecoder::key(TColor colour) const
{
    // No pixel has such a colour, for example the -1 that stands for a place outside the picture;
    // equalBits() answers this key with zeros.
    if (colour < 0 || colour > kWhite)
        return kPadValue;
    // Red 0x12, green 0x34 and blue 0x56 give 0x123456 in stored order, as bgr() makes of the same
    // pixel.
    return storedOrder_ ? (blueOf(colour) | greenOf(colour) << 8 | std::uint32_t{redOf(colour)} << 16)
                        : static_cast<std::uint32_t>(colour);
}

void RowDecoder::decode(std::int32_t y, std::uint32_t* out) const
{
    const std::uint8_t* row = bitmap_.rowData(y);
    const std::int32_t width = bitmap_.width();
    if (bitmap_.format() == PixelFormat::Bits24) {
#ifdef HEXOPAL_X86_VECTORS
        if (hasByteShuffles512())
            decode24Vbmi(row, width, out);
        else
#endif
            decode24Portable(row, width, out);
    } else if (bitmap_.isPlain32()) {
        decode32Portable(row, width, out);
    } else {
        for (std::int32_t x = 0; x < width; ++x)
            out[x] = static_cast<std::uint32_t>(bitmap_.decodeStored(bitmap_.storedValue(row, x)));
    }
    // out needs room for padded_ values, not just for the width. Without the filler, values left
    // there from before could match a key and set bits past the width.
    std::fill(out + width, out + padded_, kPadValue);
}

void equalBitsPortable(const std::uint32_t* values, std::size_t paddedWidth, std::uint32_t key,
                       std::uint64_t* words) noexcept
{
    for (std::size_t x = 0; x < paddedWidth; x += 64) {
        std::uint64_t w = 0;
        for (unsigned i = 0; i < 64; ++i)
            w |= std::uint64_t{values[x + i] == key} << i;
        words[x / 64] = key == kPadValue ? 0 : w;
    }
}

void equalBits(const std::uint32_t* values, std::size_t paddedWidth, std::uint32_t key, std::uint64_t* words) noexcept
{
    // The padding holds this very value, so a plain compare would set bits past the width;
    // equalBits512() has no case of its own for it.
    if (key == kPadValue) {
        std::fill(words, words + paddedWidth / 64, 0);
        return;
    }
#ifdef HEXOPAL_X86_VECTORS
    if (hasByteShuffles512()) {
        equalBits512(values, paddedWidth, key, words);
        return;
    }
#endif
    equalBitsPortable(values, paddedWidth, key, words);
}

} // namespace hexopal
