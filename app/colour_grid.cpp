#include "colour_grid.h"

#include <QPainter>

#include "named_colours.h"
#include "swatch.h"

ColourGrid::ColourGrid(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

hexopal::TColor ColourGrid::GetForegroundColor() const { return hexopal::ColourBoxColours[static_cast<std::size_t>(foreground_)]; }

hexopal::TColor ColourGrid::GetBackgroundColor() const { return hexopal::ColourBoxColours[static_cast<std::size_t>(background_)]; }

void ColourGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width() / 4;
    const int h = height() / 4;
    for (int i = 0; i < 16; ++i)
        p.fillRect((i % 4) * w, (i / 4) * h, w, h, toQColor(hexopal::ColourBoxColours[static_cast<std::size_t>(i)]));
}
