// The PNG reader: any bytes either decode within the size limit or fail with a
// message; a decoded picture saved as PNG and read back gives the same pixels.
// Headers claiming more than 64 KiB of 24-bit pixels are skipped, as in fuzz_bmp:
// the size check that refuses the largest claims runs before any decoding, and
// filling that much memory on every such input would slow the fuzzer a hundredfold.
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "formats/picture_files.h"
#include "formats/png_codec.h"

namespace {

std::uint64_t bigEndian32(const std::uint8_t* p)
{
    return (std::uint64_t{p[0]} << 24) | (std::uint64_t{p[1]} << 16) | (std::uint64_t{p[2]} << 8) | p[3];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::uint64_t kLargestDecoded = std::uint64_t{1} << 16;
    // The header's width and height lie at bytes 16 to 23, after the signature and
    // the header chunk's length and type.
    if (size >= 24 && bigEndian32(data + 16) * bigEndian32(data + 20) * 3 > kLargestDecoded)
        return 0;
    auto loaded = hexopal::loadPictureBytes(hexopal::PictureFileKind::Png, {data, size});
    if (!loaded) {
        if (loaded.error().message.empty())
            std::abort();
        return 0;
    }
    const hexopal::Bitmap& b = std::get<hexopal::Bitmap>(*loaded);
    if (b.bytes().size() > hexopal::kMaxPixelBytes)
        std::abort();
    const auto saved = hexopal::encodePng(b);
    if (!saved)
        std::abort();
    auto again = hexopal::decodePng(*saved);
    if (!again || again->width() != b.width() || again->height() != b.height() || again->format() != b.format())
        std::abort();
    for (std::int32_t y = 0; y < b.height(); ++y)
        for (std::int32_t x = 0; x < b.width(); ++x)
            if (again->pixel(x, y) != b.pixel(x, y))
                std::abort();
    return 0;
}
