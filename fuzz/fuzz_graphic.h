#pragma once
// What every icon and metafile load must keep: a failure carries a message, and a
// graphic keeps exactly the bytes read and a size that is not negative.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <variant>

#include "formats/picture_files.h"

namespace hexopal::fuzz {

// The graphic the bytes load as, or nothing when the load failed cleanly.
inline std::optional<Graphic> loadGraphic(PictureFileKind kind, std::span<const std::uint8_t> bytes)
{
    Result<LoadedPicture> loaded = loadPictureBytes(kind, bytes);
    if (!loaded) {
        if (loaded.error().message.empty())
            std::abort();
        return std::nullopt;
    }
    auto* graphic = std::get_if<Graphic>(&*loaded);
    if (graphic == nullptr || !std::ranges::equal(graphic->bytes, bytes) || graphic->width < 0 || graphic->height < 0)
        std::abort();
    return std::move(*graphic);
}

} // namespace hexopal::fuzz
