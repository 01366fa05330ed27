// The Windows metafile check: any bytes either pass, keeping exactly the bytes read,
// or fail with a message.
#include "fuzz_graphic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    hexopal::fuzz::loadGraphic(hexopal::PictureFileKind::Wmf, {data, size});
    return 0;
}
