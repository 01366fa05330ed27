#include "formats/metafile_dib.h"

#include <cstdlib>

namespace hexopal {

namespace {

struct DibLayout {
    std::uint64_t tableBytes = 0; // colour table and colour masks after the header
    std::uint64_t pixelBytes = 0; // 0 when compressed: the data length is free
    bool valid = false;
};

DibLayout layoutOf(const ByteView& header)
{
    DibLayout layout;
    if (!header.has(0, 4))
        return layout;
    const std::uint32_t headerSize = header.u32(0);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = 0;
    std::uint32_t used = 0;
    if (headerSize == 12) {
        if (!header.has(0, 12))
            return layout;
        width = header.u16(4);
        height = header.u16(6);
        bits = header.u16(10);
    } else if (headerSize >= 40 && headerSize <= 124 && header.has(0, headerSize)) {
        width = header.i32(4);
        height = std::llabs(static_cast<std::int64_t>(header.i32(8)));
        bits = header.u16(14);
        compression = header.u32(16);
        used = header.u32(32);
    } else {
        return layout;
    }
    const bool knownBits = bits == 0 || bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (width < 0 || !knownBits || compression > 6)
        return layout;
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxMetafileBitmapPixels)
        return layout;
    if (bits != 0 && bits <= 8) {
        const std::uint64_t full = std::uint64_t{1} << bits;
        layout.tableBytes = (used != 0 && used < full ? used : full) * (headerSize == 12 ? 3 : 4);
    }
    if (compression == 3 && headerSize == 40)
        layout.tableBytes += 12;
    if (compression == 0 || compression == 3) {
        if (bits == 0)
            return layout;
        layout.pixelBytes = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4
            * static_cast<std::uint64_t>(height);
    }
    layout.tableBytes += headerSize;
    layout.valid = true;
    return layout;
}

} // namespace

bool plausibleDib(const ByteView& header, std::uint64_t bitsLength)
{
    const DibLayout layout = layoutOf(header);
    return layout.valid && header.has(0, layout.tableBytes) && layout.pixelBytes <= bitsLength;
}

bool plausiblePackedDib(const ByteView& dib)
{
    const DibLayout layout = layoutOf(dib);
    return layout.valid && dib.has(layout.tableBytes, layout.pixelBytes);
}

} // namespace hexopal
