#pragma once
// Image1: shows the picture unscaled from its top-left corner, one picture pixel per
// logical pixel at any screen scale, and reports presses as picture points.

#include <QImage>
#include <QWidget>
#include <memory>

#include "check_overlay.h"
#include "picture_surface.h"

class PictureView : public QWidget {
    Q_OBJECT
public:
    PictureView(QWidget* parent, const hexopal::PictureSurface& picture);

    // The picture point under a position in the view's own (logical) coordinates.
    static hexopal::Point picturePoint(QPointF position);
    // Where a rectangle of picture pixels lies in the view. Everything drawn over the
    // picture is placed through this.
    QRectF pictureToView(const QRectF& pictureRect) const;

    // Marks over the picture where a checked test passes; drawn on the view, never
    // into the picture. Shown until cleared or until the picture changes.
    void setCheckOverlay(std::shared_ptr<const CheckOverlay> overlay);
    void clearCheckOverlay();
    // The overlay while it still applies to the picture, else null.
    const CheckOverlay* checkOverlay() const;

signals:
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const QImage& bitmapImage();
    void paintCheckOverlay(QPainter& painter, const QRect& exposed);

    const hexopal::PictureSurface& picture_;
    QImage image_;
    std::uint64_t imageRevision_ = ~std::uint64_t{0};
    std::shared_ptr<const CheckOverlay> overlay_;
    QImage overlayImage_; // the tint of every passing point, made once per overlay
};
