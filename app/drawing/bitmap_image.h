#pragma once
// A bitmap as the Qt image that the picture view and the file preview draw.

#include <QImage>

#include "image/bitmap.h"

// The bitmap's colours as an RGB32 image; the null image for the empty bitmap.
QImage imageOfBitmap(const hexopal::Bitmap& bitmap);
