// The BMP reader: any bytes either decode within the size limit or fail with a
// message; a decoded bitmap saved and read back gives the same pixels.
#include <cstdint>
#include <cstdlib>

#include "bmp_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto decoded = hexopal::decodeBmp({data, size});
    if (!decoded)
        return 0;
    const hexopal::Bitmap& b = decoded.value();
    if (b.bytes().size() > hexopal::kMaxPixelBytes)
        std::abort();
    if (b.bytes().size() > (1u << 22))
        return 0; // keep the round trip cheap
    const std::vector<std::uint8_t> saved = hexopal::encodeBmp(b);
    auto again = hexopal::decodeBmp(saved);
    if (!again)
        std::abort();
    for (std::int32_t y = 0; y < b.height(); ++y)
        for (std::int32_t x = 0; x < b.width(); ++x)
            if (again->pixel(x, y) != b.pixel(x, y))
                std::abort();
    return 0;
}
