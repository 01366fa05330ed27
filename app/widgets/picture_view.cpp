#include "picture_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <bit>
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

QRectF PictureView::pictureToView(const QRectF& pictureRect) const
{
    // One picture pixel per logical pixel, from the top-left corner.
    return pictureRect;
}

void PictureView::setCheckOverlay(std::shared_ptr<const CheckOverlay> overlay)
{
    overlay_ = std::move(overlay);
    overlayImage_ = QImage();
    update();
}

void PictureView::clearCheckOverlay()
{
    if (overlay_ == nullptr)
        return;
    overlay_.reset();
    overlayImage_ = QImage();
    update();
}

const CheckOverlay* PictureView::checkOverlay() const
{
    return overlay_ != nullptr && overlay_->pictureRevision == picture_.revision() ? overlay_.get() : nullptr;
}

namespace {

// Tints: every point where the copied test passes, and stronger where the strict one does.
const QColor kCopiedTint(255, 0, 255, 110);
const QColor kStrictTint(0, 200, 0, 220);
// With this many points or fewer, each also gets a frame so that it can be seen.
constexpr std::int64_t kFramedPoints = 2000;

// Calls visit(x, y) for every passing point.
template <typename Visit>
void forEachMatch(const hexopal::TestMatches& m, Visit visit)
{
    for (std::int32_t y = 0; y < m.height(); ++y) {
        const auto bits = m.row(y);
        for (std::size_t k = 0; k < bits.size(); ++k)
            for (std::uint64_t w = bits[k]; w != 0; w &= w - 1)
                visit(static_cast<int>(64 * k + static_cast<std::size_t>(std::countr_zero(w))), static_cast<int>(y));
    }
}

// The tint of the part of the picture that the view can show, at most `shown` pixels:
// a very large picture needs no tint beyond what is ever on screen.
QImage tintOf(const CheckOverlay& overlay, QSize shown)
{
    QImage image(std::min(overlay.copied.width(), shown.width()), std::min(overlay.copied.height(), shown.height()),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const auto tint = [&](const QColor& colour) {
        return [&image, value = qPremultiply(colour.rgba())](int x, int y) {
            if (x < image.width() && y < image.height())
                reinterpret_cast<QRgb*>(image.scanLine(y))[x] = value;
        };
    };
    forEachMatch(overlay.copied, tint(kCopiedTint));
    forEachMatch(overlay.strict, tint(kStrictTint));
    return image;
}

} // namespace

void PictureView::paintCheckOverlay(QPainter& painter, const QRect& exposed)
{
    const CheckOverlay* overlay = checkOverlay();
    if (overlay == nullptr)
        return;
    if (overlayImage_.isNull())
        overlayImage_ = tintOf(*overlay, size());
    painter.drawImage(pictureToView(QRectF(0, 0, overlayImage_.width(), overlayImage_.height())), overlayImage_);
    const auto frame = [&](const hexopal::TestMatches& m, const QColor& colour, int reach) {
        if (m.count() > kFramedPoints)
            return;
        painter.setPen(QPen(colour, 1));
        painter.setBrush(Qt::NoBrush);
        forEachMatch(m, [&](int x, int y) {
            const QRectF r = pictureToView(QRectF(x - reach, y - reach, 2 * reach + 1, 2 * reach + 1));
            if (r.intersects(exposed))
                painter.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        });
    };
    frame(overlay->copied, QColor(255, 0, 255), 3);
    // Strict matches get a thick green frame with a white edge, seen on any picture.
    for (int reach : {6, 7})
        frame(overlay->strict, QColor(0, 160, 0), reach);
    frame(overlay->strict, QColor(255, 255, 255), 8);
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
    paintCheckOverlay(painter, event->rect());
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    const hexopal::Point p = picturePoint(event->position());
    event->accept();
    emit pressed(event->button(), event->modifiers(), p.x, p.y);
}
