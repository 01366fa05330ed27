#pragma once
// Copy region's chooser: the frozen desktop shown full screen on one monitor, where the
// user drags a rectangle or places it with the keys, to the device pixel.

#include <QImage>
#include <QWidget>
#include <optional>

#include "base/geometry.h"

class QScreen;

class RegionSelector : public QWidget {
    Q_OBJECT
public:
    // The monitor's part of the frozen desktop, shown over the whole of the screen;
    // `area` is where that part lies on the desktop, in device pixels.
    RegionSelector(QImage monitorPicture, hexopal::Rect area, QScreen* screen);

    // Shows the chooser and waits: the rectangle on the desktop taken with Enter or the
    // release of a drag, or none after Escape or a close.
    std::optional<hexopal::Rect> choose();

    // The rectangle as it stands, in the monitor's own pixels; empty before any.
    hexopal::Rect selection() const { return selection_; }

signals:
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The monitor pixel under a point of the widget.
    hexopal::Point pixelAt(QPointF point) const;
    QRectF widgetRect(hexopal::Rect pixels) const;
    void dragTo(hexopal::Point pixel);
    void end(bool accepted);
    void paintMagnifier(QPainter& painter) const;

    QImage picture_;
    hexopal::Rect area_;
    double scale_ = 1.0; // monitor pixels per logical unit of the widget
    hexopal::Rect selection_;
    std::optional<hexopal::Point> anchor_;
    hexopal::Point pointer_;
    bool accepted_ = false;
    bool ended_ = false;
};
