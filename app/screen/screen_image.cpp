#include "screen/screen_image.h"

#include <algorithm>
#include <cstring>

#include "base/messages.h"
#include "image/pixel_pack.h"

namespace {

bool isRead(const ServerImageFormat& f)
{
    const bool bppRead = f.bitsPerPixel == 16 || f.bitsPerPixel == 24 || f.bitsPerPixel == 32;
    const bool padRead = f.scanlinePad == 8 || f.scanlinePad == 16 || f.scanlinePad == 32;
    return bppRead && padRead;
}

// The common layout of a 24-bit TrueColor screen: blue, green, red, pad in memory.
bool isLittleEndianBgrx(const ServerImageFormat& f)
{
    return f.bitsPerPixel == 32 && !f.mostSignificantByteFirst && f.redMask == 0xFF0000 && f.greenMask == 0x00FF00
        && f.blueMask == 0x0000FF;
}

// Rows that are already the buffer's own: blue, green, red.
bool isLittleEndianBgr(const ServerImageFormat& f)
{
    return f.bitsPerPixel == 24 && !f.mostSignificantByteFirst && f.redMask == 0xFF0000 && f.greenMask == 0x00FF00
        && f.blueMask == 0x0000FF;
}

std::uint32_t pixelValue(const std::uint8_t* p, int bytes, bool msbFirst)
{
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        const int shift = msbFirst ? 8 * (bytes - 1 - i) : 8 * i;
        v |= static_cast<std::uint32_t>(p[i]) << shift;
    }
    return v;
}

// Any other TrueColor layout: each pixel through its colour masks.
void copyRowMasked(const std::uint8_t* from, std::uint8_t* to, std::int32_t width, const ServerImageFormat& f,
                   const hexopal::ChannelDecoder& red, const hexopal::ChannelDecoder& green,
                   const hexopal::ChannelDecoder& blue)
{
    const int bytes = f.bitsPerPixel / 8;
    for (std::int32_t x = 0; x < width; ++x, from += bytes, to += 3) {
        const std::uint32_t v = pixelValue(from, bytes, f.mostSignificantByteFirst);
        to[0] = blue.decode(v);
        to[1] = green.decode(v);
        to[2] = red.decode(v);
    }
}

// Rows of an image `stride` bytes apart into the buffer's rows from firstRow on, which
// the callers have checked to be there, as the data's.
void packRows(const std::uint8_t* data, std::size_t stride, const ServerImageFormat& format, std::int32_t width,
              std::int32_t firstRow, std::int32_t rows, hexopal::Bitmap& buffer)
{
    if (width <= 0)
        return;
    const auto from = [&](std::int32_t y) { return data + stride * static_cast<std::size_t>(y); };
    if (isLittleEndianBgrx(format)) {
        for (std::int32_t y = 0; y < rows; ++y)
            hexopal::packBgrxRow(from(y), buffer.rowData(firstRow + y), width);
    } else if (isLittleEndianBgr(format)) {
        for (std::int32_t y = 0; y < rows; ++y)
            std::memcpy(buffer.rowData(firstRow + y), from(y), static_cast<std::size_t>(width) * 3);
    } else {
        const auto red = hexopal::ChannelDecoder::fromMask(format.redMask);
        const auto green = hexopal::ChannelDecoder::fromMask(format.greenMask);
        const auto blue = hexopal::ChannelDecoder::fromMask(format.blueMask);
        for (std::int32_t y = 0; y < rows; ++y)
            copyRowMasked(from(y), buffer.rowData(firstRow + y), width, format, red, green, blue);
    }
}

} // namespace

hexopal::Rect grabAreaOn(std::int32_t screenWidth, std::int32_t screenHeight)
{
    return {0, 0, std::clamp(screenWidth, 0, kGrabWidth), std::clamp(screenHeight, 0, kGrabHeight)};
}

std::size_t serverRowStride(std::int32_t width, const ServerImageFormat& format)
{
    const std::size_t bits = static_cast<std::size_t>(std::max(width, 0))
        * static_cast<std::size_t>(format.bitsPerPixel);
    const auto pad = static_cast<std::size_t>(std::max(format.scanlinePad, 8));
    return (bits + pad - 1) / pad * pad / 8;
}

hexopal::Status copyServerImage(std::span<const std::uint8_t> data, const ServerImageFormat& format, std::int32_t width,
                                std::int32_t height, hexopal::Bitmap& buffer)
{
    // The server sends the area the grabber asked for, which is never larger than the buffer.
    width = std::clamp(width, 0, buffer.width());
    height = std::clamp(height, 0, buffer.height());
    return copyScreenImage(data, serverRowStride(width, format), format, width, height, buffer);
}

hexopal::Status copyServerRows(std::span<const std::uint8_t> data, const ServerImageFormat& format, std::int32_t width,
                               std::int32_t firstRow, std::int32_t rows, hexopal::Bitmap& buffer)
{
    if (!isRead(format) || buffer.format() != kGrabFormat)
        return hexopal::makeError(hexopal::kUnsupportedScreenFormat);
    const std::size_t stride = serverRowStride(width, format);
    width = std::clamp(width, 0, buffer.width());
    firstRow = std::clamp(firstRow, 0, buffer.height());
    rows = std::clamp(rows, 0, buffer.height() - firstRow);
    if (rows > 0 && data.size() < stride * static_cast<std::size_t>(rows - 1) + serverRowStride(width, format))
        return hexopal::makeError(hexopal::kIncompleteImage);
    packRows(data.data(), stride, format, width, firstRow, rows, buffer);
    return {};
}

void fillOffScreen(hexopal::Bitmap& buffer, std::int32_t width, std::int32_t height)
{
    width = std::clamp(width, 0, buffer.width());
    height = std::clamp(height, 0, buffer.height());
    // To the right of the area, then below it.
    buffer.fill(hexopal::Rect{width, 0, buffer.width(), height}, kOffScreenColour);
    buffer.fill(hexopal::Rect{0, height, buffer.width(), buffer.height()}, kOffScreenColour);
}

hexopal::Status copyScreenImage(std::span<const std::uint8_t> data, std::size_t stride, const ServerImageFormat& format,
                                std::int32_t width, std::int32_t height, hexopal::Bitmap& buffer)
{
    if (!isRead(format) || buffer.format() != kGrabFormat)
        return hexopal::makeError(hexopal::kUnsupportedScreenFormat);
    width = std::clamp(width, 0, buffer.width());
    height = std::clamp(height, 0, buffer.height());
    // The bytes of one row that the copy reads.
    const std::size_t rowBytes = serverRowStride(width, format);
    if (height > 0 && (stride < rowBytes || data.size() < stride * static_cast<std::size_t>(height - 1) + rowBytes))
        return hexopal::makeError(hexopal::kIncompleteImage);
    packRows(data.data(), stride, format, width, 0, height, buffer);
    fillOffScreen(buffer, width, height);
    return {};
}
