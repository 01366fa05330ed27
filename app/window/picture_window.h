#pragma once
// The picture window: a second top-level window that shows the whole picture, at any
// size, through the same view as Image1, with scroll bars, the zoom (1x to 16x about
// the pointer) and a live readout of its own. It knows nothing of the pick: the main
// window connects the view's presses and arrow keys to its own handlers.

#include <QMainWindow>

#include "image/picture_surface.h"

class QLabel;
class QScrollArea;
class PictureView;

// The live readout's text for the picture point: empty off the picture and over an
// icon or metafile, which is read without drawing access (no error while hovering).
QString liveReadoutAt(const hexopal::PictureSurface& picture, hexopal::Point point);

class PictureWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit PictureWindow(const hexopal::PictureSurface& picture);

    PictureView* view() const { return view_; }
    QScrollArea* scrollBox() const { return scrollBox_; }
    QLabel* liveReadout() const { return liveReadout_; }

    // Scrolls until the picture pixel shows.
    void showPixel(hexopal::Point pixel);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    const hexopal::PictureSurface& picture_;
    QScrollArea* scrollBox_ = nullptr;
    PictureView* view_ = nullptr;
    QLabel* liveReadout_ = nullptr;
};
