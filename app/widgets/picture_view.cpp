#include "widgets/picture_view.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "drawing/bitmap_image.h"
#include "drawing/graphic_drawing.h"
#include "image/view_zoom.h"
#include "widgets/check_marks.h"

PictureView::PictureView(QWidget* parent, const hexopal::PictureSurface& picture, Extent extent)
    : QWidget(parent), picture_(picture), extent_(extent)
{
    fitExtent();
    // The live readout follows the pointer without a button held.
    setMouseTracking(true);
}

QSize PictureView::extentAt1x() const
{
    if (extent_ == Extent::Image1)
        return {kWidth, kHeight};
    if (const hexopal::Graphic* graphic = picture_.graphic())
        return {graphic->width, graphic->height};
    return {picture_.bitmap()->width(), picture_.bitmap()->height()};
}

void PictureView::fitExtent() { setFixedSize(extentAt1x() * zoom_); }

void PictureView::setZoom(int zoom)
{
    zoom_ = hexopal::zoomStep(zoom, 0);
    fitExtent();
    update();
}

void PictureView::setMarkedPoint(std::optional<hexopal::Point> point)
{
    if (marked_)
        update(pixelRect(*marked_).adjusted(-3, -3, 3, 3));
    marked_ = point;
    if (marked_)
        update(pixelRect(*marked_).adjusted(-3, -3, 3, 3));
}

hexopal::Point PictureView::picturePoint(QPointF position) const
{
    return hexopal::pictureAtView(position.x(), position.y(), zoom_);
}

QRectF PictureView::pictureToView(const QRectF& pictureRect) const
{
    // Each picture pixel a square of zoom x zoom logical pixels, from the top-left corner.
    return QRectF(pictureRect.topLeft() * zoom_, pictureRect.size() * zoom_);
}

QRect PictureView::pixelRect(hexopal::Point pixel) const
{
    return pictureToView(QRectF(pixel.x, pixel.y, 1, 1)).toRect();
}

void PictureView::setCheckOverlay(std::shared_ptr<const CheckOverlay> overlay)
{
    overlay_ = std::move(overlay);
    update();
}

void PictureView::setMarksShown(bool shown)
{
    marksShown_ = shown;
    update();
}

void PictureView::clearCheckOverlay()
{
    if (overlay_ == nullptr)
        return;
    overlay_.reset();
    update();
    emit checkEnded();
}

const CheckOverlay* PictureView::checkOverlay() const
{
    return overlay_ != nullptr && overlay_->pictureRevision == picture_.revision() ? overlay_.get() : nullptr;
}

void PictureView::paintCheckOverlay(QPainter& painter, const QRect& exposed)
{
    const CheckOverlay* overlay = checkOverlay();
    if (overlay == nullptr || !marksShown_)
        return;
    // A view drawn while not on screen (grabbed) counts as wholly visible.
    const QRect visible = visibleRegion().boundingRect();
    paintCheckMarks(painter, *overlay, zoom_, exposed, visible.isEmpty() ? rect() : visible);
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
        painter.scale(zoom_, zoom_);
        drawGraphic(painter, *graphic);
        return;
    }
    if (zoom_ == 1 && picture_.initialStillUnmade()) {
        // The window's first paint, before anything has read the picture: all white.
        const QRect picture(0, 0, hexopal::PictureSurface::kInitialWidth, hexopal::PictureSurface::kInitialHeight);
        painter.fillRect(event->rect().intersected(picture), Qt::white);
        return;
    }
    const QImage& image = bitmapImage();
    if (image.isNull())
        return;
    if (zoom_ == 1) {
        const QRect source = event->rect().intersected(image.rect());
        painter.drawImage(source.topLeft(), image, source);
    } else {
        drawMagnified(painter, image, event->rect());
    }
    paintCheckOverlay(painter, event->rect());
    if (marked_) {
        // Black inside white, seen on any colour, around the pixel's square.
        const QRectF square = pictureToView(QRectF(marked_->x, marked_->y, 1, 1));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(square.adjusted(-1.5, -1.5, 0.5, 0.5));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(square.adjusted(-2.5, -2.5, 1.5, 1.5));
    }
}

// Rows of the view made and drawn at a time: small enough to stay in the cache.
constexpr int kBandRows = 64;

// The faint grey of the pixel grid from kPixelGridZoom, blended over a pixel.
constexpr int kGridGrey = 128;
constexpr int kGridAlpha = 72;

static QRgb withGrid(QRgb pixel)
{
    const auto blend = [](int c) { return (c * (255 - kGridAlpha) + kGridGrey * kGridAlpha + 127) / 255; };
    return qRgb(blend(qRed(pixel)), blend(qGreen(pixel)), blend(qBlue(pixel)));
}

// Each picture pixel made a zoom x zoom square by plain copies, for the part of the
// view given (which lies inside the magnified picture), with the pixel grid blended
// along the squares' top and left edges when asked: the painter's own scaling of an
// image and its lines cost many times an unscaled drawing. The part goes into the top
// of the buffer, which is at least as large.
// One row of a whole square: a constant count for each zoom, so each is a few stores.
template <int Zoom> static QRgb* fillSquareOf(QRgb* at, QRgb colour)
{
    for (int i = 0; i < Zoom; ++i)
        at[i] = colour;
    return at + Zoom;
}

static QRgb* fillSquare(QRgb* at, QRgb colour, int zoom)
{
    switch (zoom) {
    case 2:
        return fillSquareOf<2>(at, colour);
    case 4:
        return fillSquareOf<4>(at, colour);
    case 8:
        return fillSquareOf<8>(at, colour);
    case 16:
        return fillSquareOf<16>(at, colour);
    default:
        return std::fill_n(at, zoom, colour);
    }
}

static void magnifyInto(QImage& buffer, const QImage& image, const QRect& part, int zoom, bool grid)
{
    const std::size_t rowBytes = static_cast<std::size_t>(part.width()) * sizeof(QRgb);
    const auto stride = static_cast<std::size_t>(buffer.bytesPerLine());
    std::uint8_t* rows = buffer.bits(); // once: each scanLine() would ask whether to detach
    const int firstColumn = part.left() / zoom;
    const int lastColumn = part.right() / zoom;
    const QRgb* plain = nullptr; // a row already made of the same picture row, without the grid's row
    int plainRow = -1;
    for (int y = 0; y < part.height(); ++y) {
        const int viewY = part.top() + y;
        const int pictureRow = viewY / zoom;
        const bool gridRow = grid && viewY % zoom == 0;
        auto* out = reinterpret_cast<QRgb*>(rows + stride * static_cast<std::size_t>(y));
        if (!gridRow && plain != nullptr && plainRow == pictureRow) {
            std::memcpy(out, plain, rowBytes);
            continue;
        }
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(pictureRow));
        // The first and last squares may be cut by the part's edges. The grid's row is
        // blended all along; the other rows at each square's left edge.
        QRgb* at = out;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const int from = std::max(column * zoom, part.left());
            const int to = std::min(column * zoom + zoom, part.right() + 1);
            const QRgb colour = in[column];
            if (gridRow) {
                at = std::fill_n(at, to - from, withGrid(colour));
            } else if (grid && from == column * zoom) {
                *at++ = withGrid(colour);
                at = std::fill_n(at, to - from - 1, colour);
            } else if (to - from == zoom) {
                at = fillSquare(at, colour, zoom);
            } else {
                at = std::fill_n(at, to - from, colour);
            }
        }
        if (gridRow)
            continue;
        plain = out;
        plainRow = pictureRow;
    }
}

// Only the picture pixels the exposed area shows are drawn, so that a 16x view costs
// no more than the unscaled one; and in bands of a few dozen rows, each drawn while its
// pixels are still in the processor's cache, so that the view's pixels go to memory
// once, as an unscaled drawing's do.
void PictureView::drawMagnified(QPainter& painter, const QImage& image, const QRect& exposed)
{
    const QRect part = exposed.intersected(QRect(0, 0, image.width() * zoom_, image.height() * zoom_));
    if (part.isEmpty())
        return;
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    const int squaresPerBand = std::max(1, kBandRows / zoom_);
    const int bandRows = squaresPerBand * zoom_;
    if (magnified_.width() < part.width() || magnified_.height() < bandRows)
        magnified_ = QImage(std::max(part.width(), magnified_.width()), std::max(bandRows, magnified_.height()),
                            QImage::Format_RGB32);
    // At a fractional screen scale the painter still repeats pixels, never blends them.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (int top = part.top(); top <= part.bottom();) {
        const int end = std::min(part.bottom() + 1, (top / zoom_ + squaresPerBand) * zoom_);
        const QRect band(part.left(), top, part.width(), end - top);
        magnifyInto(magnified_, rgb, band, zoom_, zoom_ >= hexopal::kPixelGridZoom);
        painter.drawImage(band.topLeft(), magnified_, QRect(0, 0, band.width(), band.height()));
        top = end;
    }
}

// Qt rounds an event's position in a child widget to whole logical pixels, so at a
// screen scale of 2 the second device pixel of a logical pixel would land on the
// next one. The position in the window keeps its fraction, and the widget's offset
// in the window is whole. An event made by a program and sent straight to the view
// may carry its own position as the window position; the rounded position differs
// from the window's by at most half a pixel each way, so such an event is told
// apart and taken as it is.
QPointF PictureView::positionOf(const QSinglePointEvent* event) const
{
    const QPointF fromWindow = mapFrom(window(), event->scenePosition());
    const QPointF rounding = fromWindow - event->position();
    return std::abs(rounding.x()) <= 0.5 && std::abs(rounding.y()) <= 0.5 ? fromWindow : event->position();
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    const hexopal::Point p = picturePoint(positionOf(event));
    event->accept();
    // A press gives the view the focus, so the arrow keys move the pick from here.
    setFocus(Qt::MouseFocusReason);
    emit pressed(event->button(), event->modifiers(), p.x, p.y);
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = positionOf(event);
    hoverInWindow_ = at + offsetInWindow();
    const hexopal::Point p = picturePoint(at);
    emit hovered(p.x, p.y);
}

void PictureView::leaveEvent(QEvent*)
{
    hoverInWindow_.reset();
    emit left();
}

QPointF PictureView::offsetInWindow() const { return QPointF(mapTo(window(), QPoint(0, 0))); }

void PictureView::hoverAgain()
{
    if (!hoverInWindow_)
        return;
    const QPointF at = *hoverInWindow_ - offsetInWindow();
    if (!QRectF(rect()).contains(at)) {
        hoverInWindow_.reset();
        emit left();
        return;
    }
    const hexopal::Point p = picturePoint(at);
    emit hovered(p.x, p.y);
}

void PictureView::pictureChanged()
{
    fitExtent();
    if (overlay_ != nullptr && checkOverlay() == nullptr)
        clearCheckOverlay();
    update();
    hoverAgain();
}

void PictureView::moveEvent(QMoveEvent*) { hoverAgain(); }

void PictureView::resizeEvent(QResizeEvent*) { hoverAgain(); }

void PictureView::keyPressEvent(QKeyEvent* event)
{
    struct Arrow {
        int key, dx, dy;
    };
    static constexpr Arrow kArrows[] = {
        {Qt::Key_Left, -1, 0}, {Qt::Key_Right, 1, 0}, {Qt::Key_Up, 0, -1}, {Qt::Key_Down, 0, 1}};
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    for (const Arrow& a : kArrows)
        if (event->key() == a.key && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
            const int step = mods == Qt::ShiftModifier ? 10 : 1;
            emit nudged(a.dx * step, a.dy * step);
            return;
        }
    QWidget::keyPressEvent(event);
}

void PictureView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (!(event->modifiers() & Qt::ControlModifier) || delta == 0) {
        event->ignore(); // the scroll box scrolls
        return;
    }
    event->accept();
    emit zoomRequested(delta > 0 ? 1 : -1, positionOf(event));
}

void zoomInScrollBox(QScrollArea& box, PictureView& view, int zoom, QPointF about)
{
    const int old = view.zoom();
    if (zoom == old)
        return;
    QScrollBar* h = box.horizontalScrollBar();
    QScrollBar* v = box.verticalScrollBar();
    // The pointer keeps its distance from the viewport's edges, and the picture point
    // under it stays under it.
    const int x = hexopal::scrollAfterZoom(h->value(), about.x() - h->value(), old, zoom);
    const int y = hexopal::scrollAfterZoom(v->value(), about.y() - v->value(), old, zoom);
    view.setZoom(zoom);
    h->setValue(x);
    v->setValue(y);
}

void zoomAboutPointer(QScrollArea& box, PictureView& view, int steps)
{
    QWidget* viewport = box.viewport();
    QPoint at = viewport->mapFromGlobal(QCursor::pos());
    if (!viewport->rect().contains(at))
        at = viewport->rect().center();
    zoomInScrollBox(box, view, steps == 0 ? 1 : hexopal::zoomStep(view.zoom(), steps),
                    view.mapFrom(viewport, QPointF(at)));
}

void scrollToPixel(QScrollArea& box, const PictureView& view, hexopal::Point pixel, int margin)
{
    const QRect square = view.pixelRect(pixel);
    box.ensureVisible(square.center().x(), square.center().y(), square.width() + margin, square.height() + margin);
}
