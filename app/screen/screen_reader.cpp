#include "screen/screen_reader.h"

#include <algorithm>

#include "base/messages.h"

hexopal::Result<hexopal::Bitmap> ScreenReader::grabArea(hexopal::Rect area)
{
    DesktopShot shot;
    if (hexopal::Status grabbed = grabDesktop(shot); !grabbed)
        return grabbed.error();
    return cutFromShot(shot, area);
}

hexopal::Result<hexopal::Bitmap> cutFromShot(const DesktopShot& shot, hexopal::Rect area)
{
    const hexopal::Rect clipped{std::max(area.left, 0), std::max(area.top, 0),
                                std::min(area.right, shot.picture.width()),
                                std::min(area.bottom, shot.picture.height())};
    if (clipped.width() <= 0 || clipped.height() <= 0)
        return hexopal::makeError(hexopal::kAreaOffScreen);
    hexopal::Result<hexopal::Bitmap> part = hexopal::Bitmap::create(clipped.width(), clipped.height(),
                                                                    hexopal::PixelFormat::Bits24);
    if (!part)
        return part.error();
    part->copyRect({0, 0, clipped.width(), clipped.height()}, shot.picture, clipped);
    return part;
}
