#include "dialogs/region_selector.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "base/messages.h"

namespace {

constexpr int kMagnifiedPixels = 15; // the patch beside the pointer, in pixels across
constexpr int kMagnification = 8;
constexpr int kPatchGap = 24;
constexpr std::int32_t kFirstKeyedSize = 64; // a rectangle placed by keys starts this big

std::int32_t step(const QKeyEvent* event) { return event->modifiers() & Qt::ShiftModifier ? 10 : 1; }

} // namespace

RegionSelector::RegionSelector(QImage monitorPicture, hexopal::Rect area, QScreen* screen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(std::move(monitorPicture)),
      area_(area)
{
    setObjectName(QStringLiteral("RegionSelector"));
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    const QRect geometry = screen->geometry();
    if (geometry.width() > 0)
        scale_ = static_cast<double>(area_.width()) / geometry.width();
    // Drawn at the monitor's own pixels: one picture pixel on one device pixel.
    picture_.setDevicePixelRatio(scale_);
    setScreen(screen);
    setGeometry(geometry);
    pointer_ = pixelAt(mapFromGlobal(QCursor::pos()));
}

std::optional<hexopal::Rect> RegionSelector::choose()
{
    QEventLoop loop;
    connect(this, &RegionSelector::finished, &loop, &QEventLoop::quit);
    showFullScreen();
    raise();
    activateWindow();
    setFocus();
    grabKeyboard();
    loop.exec();
    releaseKeyboard();
    hide();
    if (!accepted_ || selection_.width() <= 0 || selection_.height() <= 0)
        return std::nullopt;
    return hexopal::Rect{selection_.left + area_.left, selection_.top + area_.top, selection_.right + area_.left,
                         selection_.bottom + area_.top};
}

hexopal::Point RegionSelector::pixelAt(QPointF point) const
{
    const auto clampTo = [](double v, std::int32_t size) {
        return std::clamp(static_cast<std::int32_t>(std::floor(v)), 0, std::max(size - 1, 0));
    };
    return {clampTo(point.x() * scale_, area_.width()), clampTo(point.y() * scale_, area_.height())};
}

QRectF RegionSelector::widgetRect(hexopal::Rect pixels) const
{
    return {pixels.left / scale_, pixels.top / scale_, pixels.width() / scale_, pixels.height() / scale_};
}

void RegionSelector::dragTo(hexopal::Point pixel)
{
    const hexopal::Point a = *anchor_;
    selection_ = {std::min(a.x, pixel.x), std::min(a.y, pixel.y), std::max(a.x, pixel.x) + 1,
                  std::max(a.y, pixel.y) + 1};
}

void RegionSelector::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    anchor_ = pixelAt(event->position());
    dragTo(*anchor_);
    update();
}

void RegionSelector::mouseMoveEvent(QMouseEvent* event)
{
    pointer_ = pixelAt(event->position());
    if (anchor_)
        dragTo(pointer_);
    update();
}

void RegionSelector::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !anchor_)
        return;
    dragTo(pixelAt(event->position()));
    anchor_.reset();
    end(true);
}

void RegionSelector::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        end(false);
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (selection_.width() > 0)
            end(true);
        return;
    }
    int dx = 0;
    int dy = 0;
    switch (key) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (selection_.width() <= 0) {
        // The first key places a rectangle at the pointer.
        selection_ = {pointer_.x, pointer_.y, std::min(pointer_.x + kFirstKeyedSize, area_.width()),
                      std::min(pointer_.y + kFirstKeyedSize, area_.height())};
    } else if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl sizes it by its right and bottom edges, never below one pixel.
        selection_.right = std::clamp(selection_.right + dx * step(event), selection_.left + 1, area_.width());
        selection_.bottom = std::clamp(selection_.bottom + dy * step(event), selection_.top + 1, area_.height());
    } else {
        const std::int32_t x = std::clamp(selection_.left + dx * step(event), 0, area_.width() - selection_.width());
        const std::int32_t y = std::clamp(selection_.top + dy * step(event), 0, area_.height() - selection_.height());
        selection_ = {x, y, x + selection_.width(), y + selection_.height()};
    }
    update();
}

void RegionSelector::closeEvent(QCloseEvent* event)
{
    end(false);
    event->accept();
}

void RegionSelector::end(bool accepted)
{
    if (ended_)
        return;
    ended_ = true;
    accepted_ = accepted;
    emit finished();
}

void RegionSelector::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), picture_);
    // Everything but the rectangle darkened, so the rectangle's pixels show as they are.
    QRegion dimmed(rect());
    if (selection_.width() > 0)
        dimmed -= widgetRect(selection_).toAlignedRect();
    painter.setClipRegion(dimmed);
    painter.fillRect(rect(), QColor(0, 0, 0, 110));
    painter.setClipping(false);
    if (selection_.width() > 0) {
        const QRectF r = widgetRect(selection_);
        painter.setPen(QPen(Qt::white, 0, Qt::DashLine));
        painter.drawRect(r.adjusted(-1 / scale_, -1 / scale_, 0, 0));
        const QString size = QString::fromLatin1(hexopal::kRegionSize)
                                 .arg(selection_.width())
                                 .arg(selection_.height())
                                 .arg(selection_.left + area_.left)
                                 .arg(selection_.top + area_.top);
        QRectF label = painter.boundingRect(QRectF(r.left(), r.bottom() + 4, 400, 40), Qt::AlignLeft, size);
        if (label.bottom() > height())
            label.moveBottom(r.top() - 4);
        painter.fillRect(label.adjusted(-3, -1, 3, 1), QColor(0, 0, 0, 200));
        painter.setPen(Qt::white);
        painter.drawText(label, Qt::AlignLeft, size);
    }
    // The hint on a dark ground of its own, readable over any screen.
    const QString hint = QString::fromLatin1(hexopal::kRegionHint);
    const QRectF hintRect = painter.boundingRect(QRectF(8, 8, width() - 16, 80), Qt::AlignLeft | Qt::TextWordWrap,
                                                 hint);
    painter.fillRect(hintRect.adjusted(-4, -2, 4, 2), QColor(0, 0, 0, 200));
    painter.setPen(Qt::white);
    painter.drawText(hintRect, Qt::AlignLeft | Qt::TextWordWrap, hint);
    paintMagnifier(painter);
}

void RegionSelector::paintMagnifier(QPainter& painter) const
{
    const int side = kMagnifiedPixels * kMagnification;
    const QPointF at = widgetRect({pointer_.x, pointer_.y, pointer_.x + 1, pointer_.y + 1}).topLeft();
    QPointF corner = at + QPointF(kPatchGap, kPatchGap);
    if (corner.x() + side > width())
        corner.setX(at.x() - kPatchGap - side);
    if (corner.y() + side > height())
        corner.setY(at.y() - kPatchGap - side);
    const QRectF patch(corner, QSizeF(side, side));
    const int half = kMagnifiedPixels / 2;
    const QRect source(pointer_.x - half, pointer_.y - half, kMagnifiedPixels, kMagnifiedPixels);
    painter.fillRect(patch, Qt::black);
    QImage unscaled = picture_;
    unscaled.setDevicePixelRatio(1);
    painter.drawImage(patch, unscaled, source);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(patch);
    // The pixel under the pointer, outlined in the middle of the patch.
    painter.setPen(QPen(Qt::red, 1));
    painter.drawRect(
        QRectF(corner + QPointF(half * kMagnification, half * kMagnification), QSizeF(kMagnification, kMagnification)));
}
