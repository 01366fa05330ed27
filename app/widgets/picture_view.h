#pragma once
// Image1: shows the picture from its top-left corner, one picture pixel per logical
// pixel at 1x and at any screen scale, or magnified 2x to 16x (nearest neighbour, a
// faint pixel grid from 8x). Reports presses, the pointer's moves, arrow keys and
// Ctrl+wheel as picture points and requests; the window decides what they do.
// The picture window shows the whole picture through the same view, sized to the
// picture instead of to Image1's 1024 x 768, with the picked point framed.

#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>

#include "image/picture_surface.h"
#include "widgets/check_overlay.h"

class QScrollArea;
class QSinglePointEvent;

class PictureView : public QWidget {
    Q_OBJECT
public:
    // The view's size at 1x, whatever the picture's size.
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    enum class Extent {
        Image1, // 1024 x 768 at 1x, whatever the picture's size
        WholePicture, // the picture's own size
    };

    PictureView(QWidget* parent, const hexopal::PictureSurface& picture, Extent extent = Extent::Image1);

    int zoom() const { return zoom_; }
    // Magnifies the view (1, 2, 4, 8 or 16); its size grows with it.
    void setZoom(int zoom);

    // The picture point under a position in the view's own (logical) coordinates.
    hexopal::Point picturePoint(QPointF position) const;
    // Where a rectangle of picture pixels lies in the view at the current zoom.
    // Everything drawn over the picture is placed through this.
    QRectF pictureToView(const QRectF& pictureRect) const;
    // The square one picture pixel covers in the view.
    QRect pixelRect(hexopal::Point pixel) const;

    // Marks over the picture where a checked test passes; drawn on the view, never
    // into the picture. Shown until cleared or until the picture changes.
    void setCheckOverlay(std::shared_ptr<const CheckOverlay> overlay);
    void clearCheckOverlay();
    // The overlay while it still applies to the picture, else null.
    const CheckOverlay* checkOverlay() const;
    // Hidden marks stay hidden for later checks too, until shown again.
    void setMarksShown(bool shown);
    bool marksShown() const { return marksShown_; }

    // A frame around one picture pixel (the pick in the picture window), or none.
    void setMarkedPoint(std::optional<hexopal::Point> point);

    // The picture was replaced or drawn on: repaint, and tell again the pixel under a
    // pointer that rests over the view.
    void pictureChanged();

signals:
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    // The pointer moved over the picture point (x, y); `left` when it leaves the view.
    void hovered(int x, int y);
    void left();
    // An arrow key: one pixel, ten with Shift.
    void nudged(int dx, int dy);
    // Ctrl+wheel: steps up (positive) or down the zoom table, about a view position.
    void zoomRequested(int steps, QPointF about);
    // The check's overlay was cleared, or the picture changed under it.
    void checkEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The view's size at 1x: Image1's, or the picture's.
    QSize extentAt1x() const;
    void fitExtent();
    QPointF positionOf(const QSinglePointEvent* event) const;
    QPointF offsetInWindow() const;
    // Scrolling, zooming and a new picture change the pixel under a pointer that stays
    // where it is: tell it again from where the pointer last was in the window.
    void hoverAgain();
    const QImage& bitmapImage();
    void drawMagnified(QPainter& painter, const QImage& image, const QRect& exposed);
    void paintCheckOverlay(QPainter& painter, const QRect& exposed);

    const hexopal::PictureSurface& picture_;
    Extent extent_;
    std::optional<hexopal::Point> marked_;
    QImage image_;
    QImage magnified_; // the exposed part at the zoom, kept for the next drawing
    std::uint64_t imageRevision_ = ~std::uint64_t{0};
    int zoom_ = 1;
    std::optional<QPointF> hoverInWindow_; // while the pointer is over the view
    std::shared_ptr<const CheckOverlay> overlay_;
    bool marksShown_ = true;
};

// Zooms the view inside its scroll box so that the picture point under `about` (a
// position in the view) stays under it.
void zoomInScrollBox(QScrollArea& box, PictureView& view, int zoom, QPointF about);

// Zooms a step in or out (steps 1 or -1), or back to 1x (steps 0), about the pointer
// when it is over the box, else about the middle of what the box shows.
void zoomAboutPointer(QScrollArea& box, PictureView& view, int steps);

// Scrolls the box, as little as it can, until the picture pixel shows with its own
// size and a margin around it.
void scrollToPixel(QScrollArea& box, const PictureView& view, hexopal::Point pixel, int margin);
