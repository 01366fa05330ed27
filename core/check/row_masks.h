#pragma once
// One row of a bitmap as values that compare with a colour in one step, and the bits
// of the pixels that equal a colour: bit x % 64 of word x / 64 stands for pixel x.

#include <cstdint>
#include <vector>

#include "base/tcolor.h"
#include "image/bitmap.h"

namespace hexopal {

// Decoded rows are padded to whole words of pixels with a value no colour has.
inline constexpr std::int32_t kPixelsPerWord = 64;
inline constexpr std::uint32_t kPadValue = 0xFFFFFFFFu;

// The forms of the row work: the fastest the processor runs, or one chosen by name so
// that tests can hold each form to the portable one.
enum class RowCode { Fastest, Avx2, Portable };
// Chooses the form for every later call; a form the processor lacks falls back to the
// portable one. Returns whether the chosen form runs here.
bool useRowCode(RowCode code) noexcept;
// The vector code that the row work runs now, after the choice and the processor.
enum class RowVectors { Avx512, Avx2, None };
RowVectors rowVectors() noexcept;

class RowDecoder {
public:
    explicit RowDecoder(const Bitmap& bitmap);

    // Values per row, a multiple of kPixelsPerWord.
    std::size_t paddedWidth() const { return padded_; }
    // The value a pixel of this colour decodes to; kPadValue for -1 and for values
    // that are not colours, which no pixel inside the bitmap has.
    std::uint32_t key(TColor colour) const;
    // Row y (0 <= y < height) into out[0 .. paddedWidth()).
    void decode(std::int32_t y, std::uint32_t* out) const;

private:
    const Bitmap& bitmap_;
    std::size_t padded_;
    // 24 bits and plain 32 bits decode to blue | green << 8 | red << 16, the stored
    // bytes as they are; every other format to the TColor itself.
    bool storedOrder_;
};

// words[0 .. paddedWidth / 64) get the bits of the values equal to key. A key of
// kPadValue gives no bits.
void equalBits(const std::uint32_t* values, std::size_t paddedWidth, std::uint32_t key, std::uint64_t* words) noexcept;
// The same for any processor; equalBits must agree with it.
void equalBitsPortable(const std::uint32_t* values, std::size_t paddedWidth, std::uint32_t key,
                       std::uint64_t* words) noexcept;

// The bits of the values whose three low bytes each lie within tolerance of the key's
// and whose high byte equals the key's: for a colour key, the pixels of a colour within
// the tolerance in each of red, green and blue. A key of kPadValue gives no bits.
void nearBits(const std::uint32_t* values, std::size_t paddedWidth, std::uint32_t key, int tolerance,
              std::uint64_t* words) noexcept;
void nearBitsPortable(const std::uint32_t* values, std::size_t paddedWidth, std::uint32_t key, int tolerance,
                      std::uint64_t* words) noexcept;

} // namespace hexopal
