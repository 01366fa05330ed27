#pragma once
// Draws an icon or metafile at its own size from the top-left corner.

#include "picture_surface.h"

class QPainter;

void drawGraphic(QPainter& painter, const hexopal::Graphic& graphic);
