#pragma once
// Image1: shows the picture unscaled from its top-left corner, one picture pixel per
// logical pixel at any screen scale, and reports presses as picture points.

#include <QImage>
#include <QWidget>

#include "picture_surface.h"

class PictureView : public QWidget {
    Q_OBJECT
public:
    PictureView(QWidget* parent, const hexopal::PictureSurface& picture);

    // The picture point under a position in the view's own (logical) coordinates.
    static hexopal::Point picturePoint(QPointF position);

signals:
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const QImage& bitmapImage();

    const hexopal::PictureSurface& picture_;
    QImage image_;
    std::uint64_t imageRevision_ = ~std::uint64_t{0};
};
