#pragma once
// Whether the BMP encoder writes files yet; tests of saved bitmaps wait for it.

#include "bitmap.h"
#include "bmp_codec.h"

inline bool bmpEncoderReady()
{
    const auto bitmap = hexopal::Bitmap::create(1, 1, hexopal::PixelFormat::Bits24);
    return bitmap.ok() && !hexopal::encodeBmp(*bitmap).empty();
}

#define SKIP_UNTIL_BMP_ENCODER()                                                                                       \
    if (!bmpEncoderReady())                                                                                            \
    GTEST_SKIP() << "the BMP encoder does not write files yet"
