#pragma once
// The picture shown in the main window: a bitmap, or an icon or metafile held whole
// as read from its file.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "base/result.h"
#include "base/tcolor.h"
#include "image/bitmap.h"

namespace hexopal {

enum class PictureKind { Bitmap, Icon, Metafile };

enum class GraphicFormat { Icon, Emf, Wmf };

// An icon or metafile: the file's bytes, kept unchanged, and its own size.
struct Graphic {
    GraphicFormat format = GraphicFormat::Icon;
    std::vector<std::uint8_t> bytes;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class PictureSurface {
public:
    // The initial picture: 1024 x 768, 24 bits per pixel, every pixel white. Its
    // pixels are made at the first access, not here: a window holding the picture
    // shows before it first paints it.
    PictureSurface();
    static constexpr std::int32_t kInitialWidth = 1024;
    static constexpr std::int32_t kInitialHeight = 768;

    PictureKind kind() const { return kind_; }
    // True while the picture is the initial one and its pixels are not made yet: it is
    // all white then, and a view may draw it so without making them.
    bool initialStillUnmade() const { return initialToMake_; }
    // Changes whenever the picture changes, so a view knows when to redraw.
    std::uint64_t revision() const { return revision_; }

    // Drawing access: the bitmap, or "Can only modify an image if it contains a bitmap".
    Result<const Bitmap*> drawingAccess() const;
    // Bitmap access: an icon or metafile is first replaced by the empty bitmap.
    Bitmap& bitmapAccess();

    // Pixel read through drawing access; -1 outside the bitmap.
    Result<TColor> pixel(std::int32_t x, std::int32_t y) const;
    // Row read through bitmap access; row 0 is the top row.
    Result<std::span<const std::uint8_t>> row(std::int32_t y);

    Status setWidth(std::int32_t width);
    Status setHeight(std::int32_t height);
    void setFillColour(TColor colour);
    TColor fillColour() const { return fillColour_; }
    void fill(Rect rect);
    Status copyRect(Rect dest, const Bitmap& source, Rect sourceRect);
    std::int32_t width();
    std::int32_t height();

    // A load replaces the whole picture; a new bitmap's fill colour is white.
    void replace(Bitmap bitmap);
    void replace(Graphic graphic);

    // Where on the screen the picture was grabbed: the screen point, in the screen's
    // device pixels, of its top-left pixel. None for a file, a paste or the initial
    // picture; a load or paste forgets it, a fill or resize keeps it.
    std::optional<Point> screenOrigin() const { return screenOrigin_; }
    void setScreenOrigin(std::optional<Point> origin) { screenOrigin_ = origin; }

    // The icon or metafile, or null for a bitmap.
    const Graphic* graphic() const { return kind_ == PictureKind::Bitmap ? nullptr : &graphic_; }
    // The bitmap, or null for an icon or metafile. Takes no access.
    const Bitmap* bitmap() const { return kind_ == PictureKind::Bitmap ? &madeBitmap() : nullptr; }

private:
    // The bitmap, the initial picture's made first if it is still to come.
    Bitmap& madeBitmap() const;
    Status resize(std::int32_t width, std::int32_t height);
    void changed() { ++revision_; }

    PictureKind kind_ = PictureKind::Bitmap;
    mutable Bitmap bitmap_;
    mutable bool initialToMake_ = true; // until the initial picture's pixels are made or replaced
    Graphic graphic_;
    TColor fillColour_ = kWhite;
    std::uint64_t revision_ = 0;
    std::optional<Point> screenOrigin_;
};

} // namespace hexopal
