#include "picture_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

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
        image_ = QImage();
        if (const hexopal::Bitmap* bitmap = picture_.bitmap(); bitmap != nullptr && !bitmap->empty()) {
            const std::vector<std::uint32_t> argb = hexopal::toArgb32(*bitmap);
            image_ = QImage(reinterpret_cast<const uchar*>(argb.data()), bitmap->width(), bitmap->height(),
                            bitmap->width() * 4, QImage::Format_RGB32)
                         .copy();
        }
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
