#include "widgets/copy_glyph.h"

#include <QPainter>

namespace {
void drawSheet(QPainter& p, int left, int top)
{
    const QRect sheet(left, top, 9, 11);
    p.fillRect(sheet, Qt::white);
    p.setPen(QColor(0, 0, 128));
    p.drawRect(sheet);
    p.setPen(QColor(128, 128, 128));
    for (int y = top + 3; y < top + 10; y += 2)
        p.drawLine(left + 2, y, left + 7, y);
}
} // namespace

QPixmap copyGlyph()
{
    QPixmap glyph(16, 18);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    drawSheet(p, 1, 1);
    drawSheet(p, 6, 6);
    return glyph;
}
