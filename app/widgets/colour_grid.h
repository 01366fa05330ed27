#pragma once
// CColorGrid1: the 16-colour box. The left mouse button picks the foreground, any other
// button the background; moving with the button held carries the pick along. The
// mouse is the only way to pick: the box takes no focus.

#include <QMouseEvent>
#include <QString>
#include <QWidget>

#include "base/tcolor.h"

class ColourGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 4;
    static constexpr int kSquares = 16;

    explicit ColourGrid(QWidget* parent = nullptr);

    hexopal::TColor GetForegroundColor() const;
    hexopal::TColor GetBackgroundColor() const;
    int foregroundIndex() const { return foreground_; }
    int backgroundIndex() const { return background_; }

    // The square under a point of the box, or -1 outside it.
    int squareAt(QPoint point) const;
    QRect squareRect(int square) const;
    // "FG", "BG", "FB" (both) or empty.
    QString markOf(int square) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void pick(Qt::MouseButton button, int square);

    int foreground_ = 0;
    int background_ = 0;
    // The button whose pick follows the mouse while it is held.
    Qt::MouseButton dragging_ = Qt::NoButton;
};
