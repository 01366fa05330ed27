#include <algorithm>
#include <cstring>
#include <vector>

#include "base/byte_reader.h"
#include "base/messages.h"
#include "formats/bmp_codec.h"
#include "formats/bmp_header.h"
#include "formats/bmp_rle.h"

namespace hexopal {

namespace {

struct ColourTable {
    std::vector<PaletteEntry> entries; // only for formats of 8 bits and fewer
    std::size_t pixelDataStart = 0;
};

// The colour table follows the headers. A table that would run into the pixel data
// is cut where the pixel data begins (OS/2 files size their table that way); a
// pixel data offset inside the headers is ignored and the pixels follow the table.
Result<ColourTable> readColourTable(std::span<const std::uint8_t> bytes, const BmpHeader& h)
{
    std::uint64_t count = h.coloursUsed;
    if (isPaletteFormat(h.format)) {
        const std::uint64_t full = std::uint64_t{1} << bitsPerPixel(h.format);
        if (count == 0 || count > full)
            count = full;
    }
    const bool offsetAfterHeaders = h.pixelDataOffset >= h.paletteOffset;
    if (offsetAfterHeaders)
        count = std::min<std::uint64_t>(count, (h.pixelDataOffset - h.paletteOffset) / h.paletteEntrySize);

    ByteReader reader(bytes);
    reader.seek(h.paletteOffset);
    const std::span<const std::uint8_t> table = reader.bytes(count * h.paletteEntrySize);
    if (reader.failed())
        return makeError(kStreamReadError);

    ColourTable result;
    result.pixelDataStart = offsetAfterHeaders ? h.pixelDataOffset : reader.position();
    if (isPaletteFormat(h.format)) {
        result.entries.resize(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < result.entries.size(); ++i) {
            const std::uint8_t* e = table.data() + i * h.paletteEntrySize;
            const std::uint8_t reserved = h.paletteEntrySize == 4 ? e[3] : 0;
            result.entries[i] = PaletteEntry{e[0], e[1], e[2], reserved};
        }
    }
    return result;
}

// Rows are copied whole: a bitmap row has the same length and padding as in the file.
void copyRows(std::span<const std::uint8_t> data, const BmpHeader& h, Bitmap& target)
{
    const std::size_t stride = target.stride();
    ByteReader reader(data);
    for (std::int32_t i = 0; i < target.height() && reader.remaining() > 0; ++i) {
        const std::int32_t y = h.topDown ? i : target.height() - 1 - i;
        const std::span<const std::uint8_t> row = reader.upTo(stride);
        std::memcpy(target.rowData(y), row.data(), row.size());
    }
}

} // namespace

Result<Bitmap> decodeBmp(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return Bitmap{};
    Result<BmpHeader> header = readBmpHeader(bytes);
    if (!header)
        return header.error();
    const BmpHeader& h = *header;
    Result<ColourTable> table = readColourTable(bytes, h);
    if (!table)
        return table.error();
    // A picture without pixels is the empty bitmap whatever its other side says: a
    // file may claim no columns and two billion rows, each of which would be walked.
    if (h.width == 0 || h.height == 0)
        return Bitmap{};

    // Pixel data shorter than the header says is read as far as it goes; the rest
    // of the pixels keep their bytes 0.
    const std::span<const std::uint8_t> data = table->pixelDataStart < bytes.size()
        ? bytes.subspan(table->pixelDataStart)
        : std::span<const std::uint8_t>{};

    if (h.isRunLength()) {
        Result<Bitmap> made = Bitmap::create(h.width, h.height, kScreenFormat);
        if (made)
            expandRunLength(data, h.compression, table->entries, *made);
        return made;
    }
    Result<Bitmap> made = Bitmap::create(h.width, h.height, h.format, std::move(table->entries), h.masks);
    if (made)
        copyRows(data, h, *made);
    return made;
}

} // namespace hexopal
