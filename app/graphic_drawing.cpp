#include "graphic_drawing.h"

#include <QPainter>

void drawGraphic(QPainter&, const hexopal::Graphic&)
{
}
