#include "picture_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "bitmap_image.h"
#include "graphic_drawing.h"

PictureView::PictureView(QWidget* parent, const hexopal::PictureSurface& picture)
    : QWidget(parent), picture_(picture)
{
}

hexopal::Point PictureView::picturePoint(QPointF position)
{
    // At a fractional scale a press can land between logical pixels: the pixel is
    // the one whose square holds the press.
    return {static_cast<std::int32_t>(std::floor(position.x())), static_cast<std::int32_t>(std::floor(position.y()))};
}

const QImage& PictureView::bitmapImage()
{
    if (imageRevision_ != picture_.revision()) {
        imageRevision_ = picture_.revision();
        const hexopal::Bitmap* bitmap = picture_.bitmap();
        image_ = bitmap != nullptr ? imageOfBitmap(*bitmap) : QImage();
    }
    return image_;
}

void PictureView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRect(event->rect());
    if (const hexopal::Graphic* graphic = picture_.graphic()) {
        drawGraphic(painter, *graphic);
        return;
    }
    const QImage& image = bitmapImage();
    if (!image.isNull())
        painter.drawImage(QPointF(0, 0), image);
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    const hexopal::Point p = picturePoint(event->position());
    event->accept();
    emit pressed(event->button(), event->modifiers(), p.x, p.y);
}
