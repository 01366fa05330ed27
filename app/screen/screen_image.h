#pragma once
// The grab area and the X server's image of it turned into the grab buffer. Plain
// byte work: no window system and no Qt here, so it is tested without a screen.

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/geometry.h"
#include "base/result.h"
#include "base/tcolor.h"
#include "image/bitmap.h"

// The grab always covers the top-left 1024 x 768 of the screen.
inline constexpr std::int32_t kGrabWidth = 1024;
inline constexpr std::int32_t kGrabHeight = 768;
inline constexpr hexopal::Rect kGrabRect{0, 0, kGrabWidth, kGrabHeight};
inline constexpr hexopal::PixelFormat kGrabFormat = hexopal::PixelFormat::Bits24;

// The buffer's pixels that lie outside a screen smaller than the grab read as black:
// there is nothing there, and the previous grab must not show through.
inline constexpr hexopal::TColor kOffScreenColour = 0;

// The part of the grab area that the screen really has; the server refuses to send
// anything outside its root window.
hexopal::Rect grabAreaOn(std::int32_t screenWidth, std::int32_t screenHeight);

// How the server lays out the pixels of an image it sends.
struct ServerImageFormat {
    int bitsPerPixel = 32; // 16, 24 or 32 are read
    int scanlinePad = 32; // each row is padded to a multiple of this many bits
    bool mostSignificantByteFirst = false;
    std::uint32_t redMask = 0xFF0000;
    std::uint32_t greenMask = 0x00FF00;
    std::uint32_t blueMask = 0x0000FF;
};

// Bytes from one row of a server image to the next.
std::size_t serverRowStride(std::int32_t width, const ServerImageFormat& format);

// Writes the server's image of the area (0, 0, width, height) into the top left of the
// 24-bit buffer and sets every buffer pixel outside that area to kOffScreenColour.
// Fails when the data is shorter than such an image or the format is not one of those read.
hexopal::Status copyServerImage(std::span<const std::uint8_t> data, const ServerImageFormat& format, std::int32_t width,
                                std::int32_t height, hexopal::Bitmap& buffer);

// The server's image of the rows firstRow to firstRow + rows - 1 of the area
// (0, 0, width, ...) into the same rows of the 24-bit buffer, as far as it has them,
// touching no other pixel: one band of a read that comes in bands.
hexopal::Status copyServerRows(std::span<const std::uint8_t> data, const ServerImageFormat& format, std::int32_t width,
                               std::int32_t firstRow, std::int32_t rows, hexopal::Bitmap& buffer);

// Sets every buffer pixel outside the area (0, 0, width, height) to kOffScreenColour.
void fillOffScreen(hexopal::Bitmap& buffer, std::int32_t width, std::int32_t height);

// The same as copyServerImage for an image whose rows lie rowStride bytes apart and may be wider or taller
// than the buffer (a screenshot file): its top-left part goes into the buffer.
hexopal::Status copyScreenImage(std::span<const std::uint8_t> data, std::size_t rowStride,
                                const ServerImageFormat& format, std::int32_t width, std::int32_t height,
                                hexopal::Bitmap& buffer);
