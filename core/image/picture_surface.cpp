#include "image/picture_surface.h"

#include <utility>

#include "base/messages.h"

namespace hexopal {

PictureSurface::PictureSurface() = default;

Bitmap& PictureSurface::madeBitmap() const
{
    if (initialToMake_) {
        initialToMake_ = false;
        bitmap_ = Bitmap::create(kInitialWidth, kInitialHeight, PixelFormat::Bits24).value();
        bitmap_.fill(Rect{0, 0, kInitialWidth, kInitialHeight}, kWhite);
    }
    return bitmap_;
}

Result<const Bitmap*> PictureSurface::drawingAccess() const
{
    if (kind_ != PictureKind::Bitmap)
        return makeError(kNeedsBitmap);
    return &madeBitmap();
}

Bitmap& PictureSurface::bitmapAccess()
{
    if (kind_ != PictureKind::Bitmap) {
        replace(Bitmap{});
    }
    return madeBitmap();
}

Result<TColor> PictureSurface::pixel(std::int32_t x, std::int32_t y) const
{
    auto access = drawingAccess();
    if (!access)
        return access.error();
    return (*access)->pixel(x, y);
}

Result<std::span<const std::uint8_t>> PictureSurface::row(std::int32_t y)
{
    const Bitmap& b = bitmapAccess();
    if (y < 0 || y >= b.height())
        return makeError(kScanLineOutOfRange);
    return b.row(y);
}

Status PictureSurface::resize(std::int32_t width, std::int32_t height)
{
    Bitmap& b = bitmapAccess();
    if (width == b.width() && height == b.height())
        return {};
    // A bitmap without pixels takes the screen's format when it grows.
    Result<Bitmap> grown = b.empty() ? Bitmap::create(width, height, kScreenFormat)
                                     : b.resized(width, height, fillColour_);
    if (!grown)
        return grown.error();
    if (b.empty())
        grown->fill(Rect{0, 0, width, height}, fillColour_);
    bitmap_ = std::move(grown.value());
    changed();
    return {};
}

Status PictureSurface::setWidth(std::int32_t width) { return resize(width, bitmapAccess().height()); }

Status PictureSurface::setHeight(std::int32_t height) { return resize(bitmapAccess().width(), height); }

void PictureSurface::setFillColour(TColor colour)
{
    bitmapAccess();
    fillColour_ = colour;
}

void PictureSurface::fill(Rect rect)
{
    bitmapAccess().fill(rect, fillColour_);
    changed();
}

Status PictureSurface::copyRect(Rect dest, const Bitmap& source, Rect sourceRect)
{
    if (kind_ != PictureKind::Bitmap)
        return makeError(kNeedsBitmap);
    madeBitmap().copyRect(dest, source, sourceRect);
    changed();
    return {};
}

std::int32_t PictureSurface::width() { return bitmapAccess().width(); }

std::int32_t PictureSurface::height() { return bitmapAccess().height(); }

void PictureSurface::replace(Bitmap bitmap)
{
    kind_ = PictureKind::Bitmap;
    bitmap_ = std::move(bitmap);
    initialToMake_ = false;
    graphic_ = Graphic{};
    fillColour_ = kWhite;
    screenOrigin_.reset();
    changed();
}

void PictureSurface::replace(Graphic graphic)
{
    kind_ = graphic.format == GraphicFormat::Icon ? PictureKind::Icon : PictureKind::Metafile;
    graphic_ = std::move(graphic);
    bitmap_ = Bitmap{};
    initialToMake_ = false;
    screenOrigin_.reset();
    changed();
}

} // namespace hexopal
