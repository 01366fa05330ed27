#include "widgets/colour_grid.h"

#include <QPainter>

#include "base/messages.h"
#include "snippets/named_colours.h"
#include "widgets/swatch.h"

namespace {

hexopal::TColor squareColour(int square) { return hexopal::ColourBoxColours[static_cast<std::size_t>(square)]; }

// Black marks on light squares, white ones on dark squares.
QColor markColour(hexopal::TColor colour)
{
    const int luma = (299 * hexopal::redOf(colour) + 587 * hexopal::greenOf(colour) + 114 * hexopal::blueOf(colour))
        / 1000;
    return luma < 128 ? Qt::white : Qt::black;
}

} // namespace

ColourGrid::ColourGrid(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

hexopal::TColor ColourGrid::GetForegroundColor() const { return squareColour(foreground_); }

hexopal::TColor ColourGrid::GetBackgroundColor() const { return squareColour(background_); }

int ColourGrid::squareAt(QPoint point) const
{
    if (!rect().contains(point))
        return -1;
    const int rows = kSquares / kColumns;
    const int column = point.x() * kColumns / width();
    const int row = point.y() * rows / height();
    return row * kColumns + column;
}

QRect ColourGrid::squareRect(int square) const
{
    const int rows = kSquares / kColumns;
    const int column = square % kColumns;
    const int row = square / kColumns;
    const int left = column * width() / kColumns;
    const int top = row * height() / rows;
    return QRect(QPoint(left, top), QPoint((column + 1) * width() / kColumns - 1, (row + 1) * height() / rows - 1));
}

QString ColourGrid::markOf(int square) const
{
    if (square == foreground_ && square == background_)
        return QString::fromLatin1(hexopal::kMarkBoth);
    if (square == foreground_)
        return QString::fromLatin1(hexopal::kMarkForeground);
    if (square == background_)
        return QString::fromLatin1(hexopal::kMarkBackground);
    return {};
}

void ColourGrid::pick(Qt::MouseButton button, int square)
{
    if (square < 0)
        return;
    int& target = button == Qt::LeftButton ? foreground_ : background_;
    if (target == square)
        return;
    target = square;
    update();
}

void ColourGrid::mousePressEvent(QMouseEvent* event)
{
    if (dragging_ == Qt::NoButton)
        dragging_ = event->button();
    pick(event->button(), squareAt(event->position().toPoint()));
    event->accept();
}

void ColourGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_ != Qt::NoButton && (event->buttons() & dragging_))
        pick(dragging_, squareAt(event->position().toPoint()));
    event->accept();
}

void ColourGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == dragging_)
        dragging_ = Qt::NoButton;
    event->accept();
}

void ColourGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    QFont font = this->font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    for (int i = 0; i < kSquares; ++i) {
        const QRect square = squareRect(i);
        p.fillRect(square.adjusted(1, 1, -1, -1), toQColor(squareColour(i)));
        const QString mark = markOf(i);
        if (mark.isEmpty())
            continue;
        p.setPen(markColour(squareColour(i)));
        p.drawText(square, Qt::AlignCenter, mark);
    }
}
