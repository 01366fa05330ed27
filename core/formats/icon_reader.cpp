#include "formats/icon_reader.h"

#include <algorithm>
#include <array>

#include "base/byte_view.h"
#include "base/messages.h"

namespace hexopal {

namespace {

constexpr std::uint64_t kDirectoryHeader = 6;
constexpr std::uint64_t kDirectoryEntry = 16;
constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

std::uint32_t bigEndian32(const ByteView& v, std::uint64_t offset)
{
    return (static_cast<std::uint32_t>(v.u8(offset)) << 24) | (static_cast<std::uint32_t>(v.u8(offset + 1)) << 16)
        | (static_cast<std::uint32_t>(v.u8(offset + 2)) << 8) | v.u8(offset + 3);
}

bool plausibleSide(std::int64_t side, std::int64_t largest) { return side > 0 && side <= largest; }

// A directory entry has one byte for each side, 0 meaning 256, so a bitmap image
// can be no larger; a PNG image gives its own size.
constexpr std::int64_t kMaxDibSide = 256;

// A PNG image: the signature and an IHDR chunk with a plausible size and format.
Result<IconSize> pngImageSize(const ByteView& image)
{
    const auto fail = makeError(kIconNotValid);
    if (!image.has(0, 33))
        return fail;
    if (!std::equal(kPngSignature.begin(), kPngSignature.end(), image.sub(0, 8).begin()))
        return fail;
    if (bigEndian32(image, 8) != 13 || bigEndian32(image, 12) != 0x49484452) // "IHDR"
        return fail;
    const std::int64_t width = bigEndian32(image, 16);
    const std::int64_t height = bigEndian32(image, 20);
    const std::uint8_t depth = image.u8(24);
    const std::uint8_t colourType = image.u8(25);
    const bool knownDepth = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    const bool knownType = colourType == 0 || colourType == 2 || colourType == 3 || colourType == 4 || colourType == 6;
    if (!plausibleSide(width, kMaxIconSide) || !plausibleSide(height, kMaxIconSide) || !knownDepth || !knownType)
        return fail;
    return IconSize{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

// A device-independent bitmap: its header, then the colour table and the colour
// rows, which must lie inside the image's bytes. The height counts the colour
// rows and the mask rows together. The mask rows may be cut short.
Result<IconSize> dibImageSize(const ByteView& image)
{
    const auto fail = makeError(kIconNotValid);
    if (!image.has(0, 40))
        return fail;
    const std::uint32_t headerSize = image.u32(0);
    const std::int64_t width = image.i32(4);
    const std::int64_t height = image.i32(8) / 2;
    const std::uint16_t planes = image.u16(12);
    const std::uint16_t bits = image.u16(14);
    const std::uint32_t compression = image.u32(16);
    const std::uint32_t coloursUsed = image.u32(32);
    const bool knownBits = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    const bool bitFields = compression == 3 && (bits == 16 || bits == 32);
    if (headerSize < 40 || headerSize > 124 || !image.has(0, headerSize))
        return fail;
    if (!plausibleSide(width, kMaxDibSide) || !plausibleSide(height, kMaxDibSide) || planes > 1 || !knownBits)
        return fail;
    if (compression != 0 && !bitFields)
        return fail;
    std::uint64_t tableEntries = 0;
    if (bits <= 8) {
        const std::uint64_t full = std::uint64_t{1} << bits;
        if (coloursUsed > full)
            return fail;
        tableEntries = coloursUsed != 0 ? coloursUsed : full;
    }
    const std::uint64_t masks = bitFields && headerSize == 40 ? 12 : 0;
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
    const std::uint64_t colourRows = stride * static_cast<std::uint64_t>(height);
    if (!image.has(headerSize + masks + tableEntries * 4, colourRows))
        return fail;
    return IconSize{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

Result<IconSize> imageSize(const ByteView& image)
{
    if (image.has(0, 4) && image.u32(0) == 0x474E5089) // "\x89PNG"
        return pngImageSize(image);
    return dibImageSize(image);
}

struct Entry {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

Entry entryAt(const ByteView& file, std::uint64_t index)
{
    const std::uint64_t at = kDirectoryHeader + index * kDirectoryEntry;
    return Entry{file.u32(at + 12), file.u32(at + 8)};
}

} // namespace

Result<IconSize> checkIcon(std::span<const std::uint8_t> bytes)
{
    const ByteView file(bytes);
    const auto fail = makeError(kIconNotValid);
    if (!file.has(0, kDirectoryHeader) || file.u16(0) != 0 || file.u16(2) != 1)
        return fail;
    const std::uint64_t count = file.u16(4);
    const std::uint64_t directoryEnd = kDirectoryHeader + count * kDirectoryEntry;
    if (count == 0 || !file.has(0, directoryEnd))
        return fail;
    IconSize first;
    for (std::uint64_t i = 0; i < count; ++i) {
        const Entry entry = entryAt(file, i);
        if (entry.length == 0 || entry.offset < directoryEnd || !file.has(entry.offset, entry.length))
            return fail;
        const Result<IconSize> size = imageSize(ByteView(file.sub(entry.offset, entry.length)));
        if (!size)
            return size.error();
        if (i == 0)
            first = *size;
    }
    return first;
}

std::vector<std::uint8_t> firstIconImage(std::span<const std::uint8_t> bytes)
{
    const ByteView file(bytes);
    const Entry entry = entryAt(file, 0);
    const auto image = file.sub(entry.offset, entry.length);
    const IconSize size = imageSize(ByteView(image)).value();
    const std::uint64_t imageOffset = kDirectoryHeader + kDirectoryEntry;
    std::vector<std::uint8_t> out(imageOffset + image.size());
    std::copy_n(bytes.begin(), imageOffset, out.begin());
    std::copy(image.begin(), image.end(), out.begin() + static_cast<std::ptrdiff_t>(imageOffset));
    out[4] = 1; // one image
    out[5] = 0;
    // A side of 256 is written as 0.
    out[6] = static_cast<std::uint8_t>(size.width & 0xFF);
    out[7] = static_cast<std::uint8_t>(size.height & 0xFF);
    for (int i = 0; i < 4; ++i)
        out[18 + i] = static_cast<std::uint8_t>(imageOffset >> (8 * i));
    return out;
}

} // namespace hexopal
