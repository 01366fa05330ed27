#include "image/pixel_pack.h"

#include <cstddef>
#include <cstring>

#include "cpu/vector_intrinsics.h"

namespace hexopal {

namespace {

#ifdef HEXOPAL_X86_VECTORS
// Sixteen pixels at a time: one byte permutation drops the pad bytes, and the 64-byte
// store's last 16 bytes are overwritten by the next store. Whole stores are used while
// they stay inside the row; the last pixels are packed one by one.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void packBgrxRowVbmi(const std::uint8_t* from, std::uint8_t* to,
                                                                            std::int32_t width)
{
    alignas(64) static constexpr std::uint8_t kPack[64] = {
        0,  1,  2,  4,  5,  6,  8,  9,  10, 12, 13, 14, 16, 17, 18, 20, 21, 22, 24, 25, 26, 28,
        29, 30, 32, 33, 34, 36, 37, 38, 40, 41, 42, 44, 45, 46, 48, 49, 50, 52, 53, 54, 56, 57,
        58, 60, 61, 62, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0};
    const __m512i pack = _mm512_load_si512(kPack);
    std::int32_t x = 0;
    for (; x + 22 <= width; x += 16) {
        const __m512i pixels = _mm512_loadu_si512(from + 4 * static_cast<std::size_t>(x));
        _mm512_storeu_si512(to + 3 * static_cast<std::size_t>(x), _mm512_permutexvar_epi8(pack, pixels));
    }
    packBgrxRowPortable(from + 4 * static_cast<std::size_t>(x), to + 3 * static_cast<std::size_t>(x), width - x);
}

// Eight pixels at a time: a byte shuffle packs each half's four pixels into its first
// 12 bytes, and a dword permutation puts the two halves' 24 bytes together. The 32-byte
// store's last 8 bytes are overwritten by the next store, as above.
__attribute__((target("avx2"))) void packBgrxRowAvx2Vectors(const std::uint8_t* from, std::uint8_t* to,
                                                            std::int32_t width)
{
    const __m256i shuffle = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, //
                                             0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
    std::int32_t x = 0;
    for (; x + 11 <= width; x += 8) {
        const __m256i pixels = _mm256_loadu_si256(
            reinterpret_cast<const __m256i*>(from + 4 * static_cast<std::size_t>(x)));
        const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(pixels, shuffle), join);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 3 * static_cast<std::size_t>(x)), packed);
    }
    packBgrxRowPortable(from + 4 * static_cast<std::size_t>(x), to + 3 * static_cast<std::size_t>(x), width - x);
}
#endif

} // namespace

void packBgrxRowAvx2(const std::uint8_t* from, std::uint8_t* to, std::int32_t width) noexcept
{
#ifdef HEXOPAL_X86_VECTORS
    if (hasAvx2()) {
        packBgrxRowAvx2Vectors(from, to, width);
        return;
    }
#endif
    packBgrxRowPortable(from, to, width);
}

void packBgrxRowPortable(const std::uint8_t* from, std::uint8_t* to, std::int32_t width) noexcept
{
    if (width <= 0)
        return;
    // Four bytes at a time: each store's pad byte is overwritten by the next pixel, and
    // the last pixel, whose pad would pass the end of the row, is copied by bytes.
    for (std::int32_t x = 0; x + 1 < width; ++x, from += 4, to += 3)
        std::memcpy(to, from, 4);
    std::memcpy(to, from, 3);
}

void packBgrxRow(const std::uint8_t* from, std::uint8_t* to, std::int32_t width) noexcept
{
#ifdef HEXOPAL_X86_VECTORS
    if (hasByteShuffles512()) {
        packBgrxRowVbmi(from, to, width);
        return;
    }
#endif
    packBgrxRowAvx2(from, to, width);
}

} // namespace hexopal
