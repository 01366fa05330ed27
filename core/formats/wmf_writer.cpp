#include "formats/wmf_writer.h"

#include <span>

#include "base/byte_writer.h"
#include "base/messages.h"
#include "formats/bmp_codec.h"
#include "formats/bmp_header.h"

namespace hexopal {

namespace {

constexpr std::uint16_t kMetaSetWindowOrg = 0x020B;
constexpr std::uint16_t kMetaSetWindowExt = 0x020C;
constexpr std::uint16_t kMetaStretchDib = 0x0F43;
constexpr std::uint32_t kSourceCopy = 0x00CC0020;

// Every record is its size in 16-bit words, its function, then its parameters.
void record(ByteWriter& w, std::uint16_t function, std::initializer_list<std::uint16_t> parameters)
{
    w.u32(static_cast<std::uint32_t>(3 + parameters.size()));
    w.u16(function);
    for (std::uint16_t p : parameters)
        w.u16(p);
}

void placeableHeader(ByteWriter& w, std::uint16_t width, std::uint16_t height)
{
    const std::uint16_t words[10] = {0xCDD7, 0x9AC6, 0, 0, 0, width, height, 96, 0, 0};
    std::uint16_t checksum = 0;
    for (std::uint16_t word : words) {
        w.u16(word);
        checksum ^= word;
    }
    w.u16(checksum);
}

} // namespace

Result<std::vector<std::uint8_t>> wmfHoldingBitmap(const Bitmap& bitmap)
{
    if (bitmap.width() > kMaxWmfSide || bitmap.height() > kMaxWmfSide)
        return makeError(kStreamWriteError);
    const auto width = static_cast<std::uint16_t>(bitmap.width());
    const auto height = static_cast<std::uint16_t>(bitmap.height());
    // The DIB is the BMP file without its file header; the empty bitmap has none.
    const std::vector<std::uint8_t> bmp = encodeBmp(bitmap);
    const std::span<const std::uint8_t> dib = bmp.empty()
        ? std::span<const std::uint8_t>{}
        : std::span<const std::uint8_t>(bmp).subspan(kBmpFileHeaderSize);
    // A record's size in words is 32 bits wide: a DIB of up to 1 GiB fits.
    const std::uint64_t dibRecordWords = 14 + (dib.size() + 1) / 2;

    ByteWriter w;
    w.bytes.reserve(64 + 2 * static_cast<std::size_t>(dibRecordWords));
    placeableHeader(w, width, height);
    const std::size_t headerAt = w.bytes.size();
    w.u16(1); // in memory
    w.u16(9); // header words
    w.u16(0x0300); // version
    w.u32(0); // file size in words, set below
    w.u16(0); // objects
    w.u32(static_cast<std::uint32_t>(dib.empty() ? 5 : dibRecordWords));
    w.u16(0);
    record(w, kMetaSetWindowOrg, {0, 0});
    record(w, kMetaSetWindowExt, {height, width});
    if (!dib.empty()) {
        w.u32(static_cast<std::uint32_t>(dibRecordWords));
        w.u16(kMetaStretchDib);
        w.u32(kSourceCopy);
        // Colour usage, then source height, width, y, x, then destination height, width, y, x.
        for (std::uint16_t p : {std::uint16_t{0}, height, width, std::uint16_t{0}, std::uint16_t{0}, height, width,
                                std::uint16_t{0}, std::uint16_t{0}})
            w.u16(p);
        w.raw(dib);
        if (dib.size() % 2 != 0)
            w.u8(0);
    }
    record(w, 0x0000, {}); // end
    w.setU32(headerAt + 6, static_cast<std::uint32_t>((w.bytes.size() - headerAt) / 2));
    return std::move(w.bytes);
}

} // namespace hexopal
