// The server's image of the screen turned into the grab buffer, without a screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/messages.h"
#include "screen/screen_image.h"

using hexopal::Bitmap;
using hexopal::kUnsupportedScreenFormat;
using hexopal::PixelFormat;
using hexopal::Rect;
using hexopal::TColor;

namespace {

Bitmap grabBuffer() { return Bitmap::create(kGrabWidth, kGrabHeight, kGrabFormat).value(); }

// Stores a value in the server's byte order.
void putValue(std::uint8_t* p, std::uint32_t v, int bytes, bool msbFirst)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (msbFirst ? 8 * (bytes - 1 - i) : 8 * i));
}

// An image of the given size whose pixel (x, y) holds the value valueAt(x, y).
template <typename ValueAt>
std::vector<std::uint8_t> serverImage(const ServerImageFormat& f, std::int32_t width, std::int32_t height,
                                      ValueAt valueAt)
{
    const std::size_t stride = serverRowStride(width, f);
    std::vector<std::uint8_t> data(stride * static_cast<std::size_t>(height), 0xEE);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            putValue(&data[stride * static_cast<std::size_t>(y) + static_cast<std::size_t>(x * f.bitsPerPixel / 8)],
                     valueAt(x, y), f.bitsPerPixel / 8, f.mostSignificantByteFirst);
    return data;
}

struct FormatCase {
    const char* name;
    ServerImageFormat format;
    std::uint32_t value; // the stored value of the colour below
    TColor colour;
};

const FormatCase kFormats[] = {
    {"bgrx32", {32, 32, false, 0xFF0000, 0x00FF00, 0x0000FF}, 0x00123456, hexopal::makeTColor(0x12, 0x34, 0x56)},
    {"xrgb32 msb first",
     {32, 32, true, 0xFF0000, 0x00FF00, 0x0000FF},
     0x00123456,
     hexopal::makeTColor(0x12, 0x34, 0x56)},
    {"rgbx32 reversed masks",
     {32, 32, false, 0x0000FF, 0x00FF00, 0xFF0000},
     0x00563412,
     hexopal::makeTColor(0x12, 0x34, 0x56)},
    {"bgr24 packed", {24, 32, false, 0xFF0000, 0x00FF00, 0x0000FF}, 0x123456, hexopal::makeTColor(0x12, 0x34, 0x56)},
    {"rgb565", {16, 32, false, 0xF800, 0x07E0, 0x001F}, 0xF81F, hexopal::makeTColor(255, 0, 255)},
    {"rgb565 msb first, 16-bit rows", {16, 16, true, 0xF800, 0x07E0, 0x001F}, 0x07E0, hexopal::makeTColor(0, 255, 0)},
};

} // namespace

TEST(ScreenImage, GrabAreaIsClippedToTheScreen)
{
    const struct {
        std::int32_t width, height;
        Rect area;
    } cases[] = {
        {1280, 1024, {0, 0, 1024, 768}}, {1024, 768, {0, 0, 1024, 768}}, {800, 600, {0, 0, 800, 600}},
        {1920, 600, {0, 0, 1024, 600}},  {640, 1080, {0, 0, 640, 768}},  {0, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grabAreaOn(c.width, c.height), c.area) << c.width << "x" << c.height;
}

TEST(ScreenImage, RowStrideFollowsTheScanlinePad)
{
    EXPECT_EQ(serverRowStride(1024, {32, 32}), 4096u);
    EXPECT_EQ(serverRowStride(3, {24, 32}), 12u); // 9 bytes padded to 12
    EXPECT_EQ(serverRowStride(3, {16, 32}), 8u);
    EXPECT_EQ(serverRowStride(3, {16, 16}), 6u);
}

TEST(ScreenImage, EveryFormatGivesTheSameColours)
{
    // A 5 x 3 area with the colour at the corners and a gradient elsewhere, so a row
    // or pixel offset shows.
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        const std::int32_t w = 5, h = 3;
        auto corner = [&](std::int32_t x, std::int32_t y) { return (x == 0 || x == w - 1) && (y == 0 || y == h - 1); };
        const auto data = serverImage(c.format, w, h,
                                      [&](std::int32_t x, std::int32_t y) { return corner(x, y) ? c.value : 0u; });
        Bitmap buffer = grabBuffer();
        ASSERT_TRUE(copyServerImage(data, c.format, w, h, buffer).ok());
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x)
                EXPECT_EQ(buffer.pixel(x, y), corner(x, y) ? c.colour : 0) << x << "," << y;
    }
}

TEST(ScreenImage, FullAreaFillsEveryPixel)
{
    const ServerImageFormat f;
    const auto data = serverImage(f, kGrabWidth, kGrabHeight, [](std::int32_t x, std::int32_t y) {
        return static_cast<std::uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x + y) & 0xFF));
    });
    Bitmap buffer = grabBuffer();
    buffer.fill(kGrabRect, hexopal::kWhite);
    ASSERT_TRUE(copyServerImage(data, f, kGrabWidth, kGrabHeight, buffer).ok());
    for (std::int32_t y = 0; y < kGrabHeight; ++y)
        for (std::int32_t x = 0; x < kGrabWidth; ++x)
            ASSERT_EQ(buffer.pixel(x, y), hexopal::makeTColor(x & 0xFF, y & 0xFF, (x + y) & 0xFF)) << x << "," << y;
}

TEST(ScreenImage, OutsideASmallerScreenIsBlackNotTheLastGrab)
{
    const ServerImageFormat f;
    const auto data = serverImage(f, 800, 600, [](std::int32_t, std::int32_t) { return 0x00FF0000u; });
    Bitmap buffer = grabBuffer();
    buffer.fill(kGrabRect, hexopal::kWhite); // the last grab
    ASSERT_TRUE(copyServerImage(data, f, 800, 600, buffer).ok());
    const TColor red = hexopal::makeTColor(255, 0, 0);
    const struct {
        std::int32_t x, y;
        TColor colour;
    } probes[] = {{0, 0, red},
                  {799, 599, red},
                  {800, 0, kOffScreenColour},
                  {0, 600, kOffScreenColour},
                  {1023, 599, kOffScreenColour},
                  {799, 767, kOffScreenColour},
                  {1023, 767, kOffScreenColour}};
    for (const auto& p : probes)
        EXPECT_EQ(buffer.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST(ScreenImage, ShortOrUnreadableImagesChangeNothing)
{
    Bitmap buffer = grabBuffer();
    buffer.fill(kGrabRect, hexopal::kWhite);
    const ServerImageFormat f;
    std::vector<std::uint8_t> shortData(serverRowStride(4, f) * 4 - 1, 0);
    EXPECT_FALSE(copyServerImage(shortData, f, 4, 4, buffer).ok());

    ServerImageFormat eightBits;
    eightBits.bitsPerPixel = 8;
    std::vector<std::uint8_t> data(64, 0);
    const hexopal::Status status = copyServerImage(data, eightBits, 4, 4, buffer);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().message, kUnsupportedScreenFormat);

    for (std::int32_t y = 0; y < kGrabHeight; ++y)
        for (std::int32_t x = 0; x < kGrabWidth; ++x)
            ASSERT_EQ(buffer.pixel(x, y), hexopal::kWhite);
}

// A read that comes in bands of rows: band by band, with the outside filled after the
// last, the buffer ends as one whole copy leaves it, in every format.
TEST(ScreenImage, BandsOfRowsGiveTheWholeCopy)
{
    const std::int32_t w = 37, h = 23;
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        const auto data = serverImage(
            c.format, w, h, [&](std::int32_t x, std::int32_t y) { return (x + 3 * y) % 4 == 0 ? c.value : 0u; });
        Bitmap whole = grabBuffer();
        ASSERT_TRUE(copyServerImage(data, c.format, w, h, whole).ok());
        const std::size_t stride = serverRowStride(w, c.format);
        for (const std::int32_t bandRows : {1, 5, 23}) {
            Bitmap banded = grabBuffer();
            banded.fill(kGrabRect, hexopal::kWhite); // the last grab
            for (std::int32_t top = 0; top < h; top += bandRows) {
                const std::int32_t rows = std::min(bandRows, h - top);
                const std::span<const std::uint8_t> band(data.data() + stride * static_cast<std::size_t>(top),
                                                         stride * static_cast<std::size_t>(rows));
                ASSERT_TRUE(copyServerRows(band, c.format, w, top, rows, banded).ok()) << top;
            }
            fillOffScreen(banded, w, h);
            EXPECT_TRUE(std::ranges::equal(banded.bytes(), whole.bytes())) << bandRows << " rows a band";
        }
    }
}

TEST(ScreenImage, AShortBandOrRowsPastTheBufferChangeNoOtherRow)
{
    const ServerImageFormat f;
    const auto data = serverImage(f, 4, 2, [](std::int32_t, std::int32_t) { return 0x00FF0000u; });
    Bitmap buffer = grabBuffer();
    buffer.fill(kGrabRect, hexopal::kWhite);
    const std::span<const std::uint8_t> all(data);
    EXPECT_FALSE(copyServerRows(all.first(all.size() - 1), f, 4, 10, 2, buffer).ok());
    // The last row of the buffer and one past it: only the last is written.
    ASSERT_TRUE(copyServerRows(all, f, 4, kGrabHeight - 1, 2, buffer).ok());
    const TColor red = hexopal::makeTColor(255, 0, 0);
    for (std::int32_t y = 0; y < kGrabHeight; ++y)
        for (std::int32_t x = 0; x < 5; ++x)
            ASSERT_EQ(buffer.pixel(x, y), y == kGrabHeight - 1 && x < 4 ? red : hexopal::kWhite) << x << "," << y;
}
