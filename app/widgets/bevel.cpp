#include "widgets/bevel.h"

#include <QPainter>

Bevel::Bevel(QWidget* parent, Shape shape) : QWidget(parent), shape_(shape)
{
    // A bevel only decorates: presses go to what lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents, shape == Shape::Line);
}

void Bevel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    const int w = width() - 1;
    const int h = height() - 1;
    if (shape_ == Shape::Line) {
        p.setPen(shadow);
        p.drawLine(0, h - 1, w, h - 1);
        p.setPen(light);
        p.drawLine(0, h, w, h);
        return;
    }
    p.setPen(shadow);
    p.drawLine(0, 0, w, 0);
    p.drawLine(0, 0, 0, h);
    p.setPen(light);
    p.drawLine(0, h, w, h);
    p.drawLine(w, 0, w, h);
}
