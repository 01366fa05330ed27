#pragma once
// Draws an icon or metafile at its own size from the top-left corner. Icons are
// drawn by Qt's icon reader, metafiles from the SVG of the metafile helper; what is
// made for drawing is kept for the last few graphics, found again by their bytes.

#include "bitmap.h"
#include "picture_surface.h"
#include "result.h"

class QPainter;

void drawGraphic(QPainter& painter, const hexopal::Graphic& graphic);

// Whether the graphic can be drawn: "Icon image is not valid" or "Metafile is not
// valid" when not. A Windows metafile without a physical size takes the size of its
// drawing.
hexopal::Status checkGraphicDrawable(hexopal::Graphic& graphic);

// The graphic drawn on white into a 24-bit bitmap of its own size.
hexopal::Result<hexopal::Bitmap> rasteriseGraphic(const hexopal::Graphic& graphic);
