#include "bmp_codec.h"

namespace hexopal {

Result<Bitmap> decodeBmp(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return Bitmap{};
    return makeError(kBitmapNotValid);
}

std::vector<std::uint8_t> encodeBmp(const Bitmap&) { return {}; }

} // namespace hexopal
