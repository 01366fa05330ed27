// A build without libpng (the Windows cross build of the core): no PNG file reads.
#include "base/error_text.h"
#include "base/messages.h"
#include "formats/png_codec.h"

namespace hexopal {

Result<Bitmap> decodePng(std::span<const std::uint8_t> bytes, std::string_view fileName)
{
    if (bytes.empty())
        return Bitmap{};
    return makeError(fileName.empty() ? std::string(kPngNotValid) : formatMessage(kPngFileNotValid, fileName));
}

Result<Bitmap> decodePngTop(std::span<const std::uint8_t> bytes, std::int32_t) { return decodePng(bytes); }

Result<std::vector<std::uint8_t>> encodePng(const Bitmap&) { return makeError(kStreamWriteError); }

} // namespace hexopal
