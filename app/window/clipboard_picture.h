#pragma once
// An image on the clipboard (screenshot tools put PNG there) as a 24-bit bitmap of
// its size, under the same memory limit as a picture file.

#include <QByteArray>

#include "base/messages.h"
#include "base/result.h"
#include "image/bitmap.h"

class QMimeData;

// Encoded image bytes (PNG, BMP, JPEG...) as a 24-bit bitmap. The size is checked
// against the limit before any pixel is decoded: a huge image fails with "Out of memory".
hexopal::Result<hexopal::Bitmap> bitmapOfEncodedImage(const QByteArray& bytes);

// The first image the data offers, PNG first.
hexopal::Result<hexopal::Bitmap> bitmapOfMimeData(const QMimeData* data);
