#include "drawing/bitmap_image.h"

#include <vector>

QImage imageOfBitmap(const hexopal::Bitmap& bitmap)
{
    if (bitmap.empty())
        return {};
    // The image keeps the converted pixels and frees them with itself: no second copy.
    auto* argb = new std::vector<std::uint32_t>(hexopal::toArgb32(bitmap));
    return QImage(
        reinterpret_cast<const uchar*>(argb->data()), bitmap.width(), bitmap.height(), bitmap.width() * 4,
        QImage::Format_RGB32, [](void* pixels) { delete static_cast<std::vector<std::uint32_t>*>(pixels); }, argb);
}
