#include "widgets/swatch.h"

#include <QMouseEvent>
#include <QPainter>

QColor toQColor(hexopal::TColor colour)
{
    return QColor(hexopal::redOf(colour), hexopal::greenOf(colour), hexopal::blueOf(colour));
}

Swatch::Swatch(QWidget* parent, Border border, hexopal::TColor colour)
    : QWidget(parent), colour_(colour), border_(border)
{ }

void Swatch::setBrushColour(hexopal::TColor colour)
{
    if (colour == colour_)
        return;
    colour_ = colour;
    update();
}

void Swatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    if (colour_ == hexopal::kNoColour) {
        // A point outside the picture: a red cross-hatch on grey, unlike any real colour.
        p.fillRect(inside, QColor(128, 128, 128));
        p.fillRect(inside, QBrush(QColor(255, 0, 0), Qt::DiagCrossPattern));
    } else {
        p.fillRect(inside, toQColor(colour_));
    }
    QPen pen(Qt::black, 1, border_ == Border::Dotted ? Qt::DotLine : Qt::SolidLine);
    p.setPen(pen);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Swatch::mousePressEvent(QMouseEvent* event)
{
    emit pressed(event->button());
    event->accept();
}
