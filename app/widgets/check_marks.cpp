#include "widgets/check_marks.h"

#include <QPainter>
#include <algorithm>
#include <bit>

#include "base/decimal.h"
#include "base/error_text.h"
#include "base/messages.h"

namespace {

// Where only the copy button's test passes, and where the strict test does.
const QColor kCopiedMark(255, 0, 255);
const QColor kStrictMark(0, 170, 0);
// From this zoom each passing pixel's own square is outlined; below it, a ring this
// far round the point leaves the point and its nearest neighbours to be seen.
constexpr int kOutlineZoom = 4;
constexpr int kRingReach = 3;

// How many points either test passes at.
std::int64_t markedPoints(const CheckOverlay& o)
{
    std::int64_t count = 0;
    for (std::int32_t y = 0; y < o.copied.height(); ++y) {
        const auto copied = o.copied.row(y);
        const auto strict = o.strict.row(y);
        for (std::size_t k = 0; k < copied.size(); ++k)
            count += std::popcount(copied[k] | strict[k]);
    }
    return count;
}

// Whether rings round that many points would cover more than a quarter of the view.
bool ringsCoverTheView(std::int64_t points, int zoom, const QRect& visible)
{
    const double ringPixels = 4.0 * (2 * kRingReach + 1) * zoom;
    return static_cast<double>(points) * ringPixels > 0.25 * visible.width() * visible.height();
}

// The summary goes under the picture where the view shows room there, else at the
// bottom left of what the view shows, over as few pixels as a line of text can.
void drawSummary(QPainter& painter, std::int64_t points, const QRect& visible, const QRect& picture)
{
    const QString text = QString::fromStdString(
        hexopal::formatMessage(hexopal::kMarksSummary, hexopal::decimal(points)));
    const QRect box = painter.fontMetrics().boundingRect(text).adjusted(-4, -2, 4, 2);
    const QPoint corner = picture.bottom() + box.height() + 4 <= visible.bottom()
        ? QPoint(std::max(visible.left(), picture.left()), picture.bottom() + 3)
        : QPoint(visible.left(), visible.bottom() - box.height());
    const QRect at = box.translated(corner - box.topLeft());
    painter.fillRect(at, QColor(0, 0, 0, 170));
    painter.setPen(Qt::white);
    painter.drawText(at, Qt::AlignCenter, text);
}

} // namespace

void paintCheckMarks(QPainter& painter, const CheckOverlay& o, int zoom, const QRect& exposed, const QRect& visible)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // The picture points whose marks may reach into the exposed part.
    const int reach = zoom >= kOutlineZoom ? 0 : kRingReach;
    const int left = std::max(exposed.left() / zoom - reach, 0);
    const int top = std::max(exposed.top() / zoom - reach, 0);
    const int right = std::min(exposed.right() / zoom + reach, o.copied.width() - 1);
    const int bottom = std::min(exposed.bottom() / zoom + reach, o.copied.height() - 1);
    // Too many rings for the view: a summary for the copied test, and rings only for
    // the strict test's points while those few leave the picture to be seen.
    bool copiedRings = true;
    bool strictRings = true;
    if (reach > 0) {
        const QRect picture(0, 0, o.copied.width() * zoom, o.copied.height() * zoom);
        const QRect shown = visible.intersected(picture);
        const std::int64_t points = markedPoints(o);
        if (ringsCoverTheView(points, zoom, shown)) {
            drawSummary(painter, points, visible, picture);
            copiedRings = false;
            strictRings = !ringsCoverTheView(o.strict.count(), zoom, shown);
        }
    }
    const auto markOf = [&](hexopal::Point p) -> const QColor* {
        if (strictRings && o.strict.passes(p))
            return &kStrictMark;
        return copiedRings && o.copied.passes(p) ? &kCopiedMark : nullptr;
    };
    if (copiedRings || strictRings)
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (const QColor* mark = markOf({x, y})) {
                    painter.setPen(QPen(*mark, 1));
                    const QRectF square((x - reach) * zoom, (y - reach) * zoom, (2 * reach + 1) * zoom,
                                        (2 * reach + 1) * zoom);
                    painter.drawRect(square.adjusted(0.5, 0.5, -0.5, -0.5));
                }
    painter.restore();
}
