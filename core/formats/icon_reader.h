#pragma once
// Icon files (.ico): a check of their structure and the size of the image that is
// drawn. The icon itself stays as the bytes that were read.

#include <cstdint>
#include <span>
#include <vector>

#include "base/result.h"

namespace hexopal {

// The largest side of an icon image the program accepts. Icons are at most 256
// pixels wide in practice; the margin lets larger PNG icons through while a
// header claiming a huge image is refused before anything is decoded.
inline constexpr std::int32_t kMaxIconSide = 1024;

struct IconSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Checks the directory and every image's header and gives the size of the first
// image, the one that is drawn, taken from the image's own header (a directory
// entry may disagree with it). Fails with "Icon image is not valid".
Result<IconSize> checkIcon(std::span<const std::uint8_t> bytes);

// An icon file holding only the first image, its directory entry giving the image's
// own size, for a reader that trusts the directory. The icon must have passed checkIcon.
std::vector<std::uint8_t> firstIconImage(std::span<const std::uint8_t> bytes);

} // namespace hexopal
