#pragma once
// Draws an icon or metafile at its own size from the top-left corner. Icons are
// drawn by Qt's icon reader, metafiles from the SVG of the metafile helper; what is
// made for drawing is kept for the last few graphics, found again by their bytes.

#include "base/result.h"
#include "image/bitmap.h"
#include "image/picture_surface.h"

class QPainter;

void drawGraphic(QPainter& painter, const hexopal::Graphic& graphic);

// Whether the graphic can be drawn: "Icon image is not valid" or "Metafile is not
// valid" when not, or what keeps the metafile helper from drawing at all. A Windows
// metafile without a physical size takes the size of its drawing.
hexopal::Status checkGraphicDrawable(hexopal::Graphic& graphic);

// The graphic drawn on white into a 24-bit bitmap of its own size; fails as
// checkGraphicDrawable does when it cannot be drawn.
hexopal::Result<hexopal::Bitmap> rasteriseGraphic(const hexopal::Graphic& graphic);
