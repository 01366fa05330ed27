// The icon reader: any bytes either pass the check, keeping exactly the bytes read,
// or fail with a message. The single first image handed to the drawing code passes
// the check again with the same size.
#include "formats/icon_reader.h"
#include "fuzz_graphic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto icon = hexopal::fuzz::loadGraphic(hexopal::PictureFileKind::Icon, {data, size});
    if (!icon)
        return 0;
    if (icon->width <= 0 || icon->height <= 0 || icon->width > hexopal::kMaxIconSide
        || icon->height > hexopal::kMaxIconSide)
        std::abort();
    const auto again = hexopal::checkIcon(hexopal::firstIconImage(icon->bytes));
    if (!again || again->width != icon->width || again->height != icon->height)
        std::abort();
    return 0;
}
