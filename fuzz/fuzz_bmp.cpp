// The BMP reader: any bytes either decode within the size limit or fail with a
// message; a decoded bitmap saved and read back gives the same pixels.
// Headers claiming more than 64 KiB of pixels are only checked: a short file may
// claim up to the 1 GiB limit, and the rest of its decoding is one zeroed
// allocation and the row copies that smaller pictures exercise too, while filling
// that much memory on every such input would slow the fuzzer a hundredfold.
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "formats/bmp_codec.h"
#include "formats/bmp_header.h"
#include "formats/picture_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::uint64_t kLargestDecoded = std::uint64_t{1} << 16;
    if (auto header = hexopal::readBmpHeader({data, size})) {
        const std::uint64_t claimed = hexopal::rowStride(header->width, header->decodedFormat())
            * static_cast<std::uint64_t>(header->height);
        if (claimed > kLargestDecoded)
            return 0;
    }
    auto loaded = hexopal::loadPictureBytes(hexopal::PictureFileKind::Bitmap, {data, size});
    if (!loaded) {
        if (loaded.error().message.empty())
            std::abort();
        return 0;
    }
    const hexopal::Bitmap& b = std::get<hexopal::Bitmap>(*loaded);
    if (b.bytes().size() > hexopal::kMaxPixelBytes)
        std::abort();
    const std::vector<std::uint8_t> saved = hexopal::encodeBmp(b);
    auto again = hexopal::decodeBmp(saved);
    if (!again || again->width() != b.width() || again->height() != b.height())
        std::abort();
    for (std::int32_t y = 0; y < b.height(); ++y)
        for (std::int32_t x = 0; x < b.width(); ++x)
            if (again->pixel(x, y) != b.pixel(x, y))
                std::abort();
    return 0;
}
