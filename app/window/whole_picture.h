#pragma once
// The whole picture, whatever its size: the picture window, which follows the pick and
// picks and nudges as Image1 does but over the whole picture, and "Find POINT" over the
// whole picture. Image1 keeps showing the top-left 1024 x 768.

#include <QObject>
#include <memory>

#include "base/geometry.h"

class PictureWindow;
class TForm1;
struct CheckOverlay;

class WholePicture : public QObject {
    Q_OBJECT
public:
    explicit WholePicture(TForm1& form);
    ~WholePicture() override;

    // View > Picture window: opens the window, or brings it to the front, at the pick.
    void showWindow();
    // View > Find in whole picture: into the "Find POINT" readouts.
    void findInWholePicture();

    // A press and the arrow keys in the picture window, as on Image1 at that point.
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int X, int Y);
    void nudged(int dx, int dy);

    // After a pick: the picture window frames the picked point and scrolls to it.
    void followPick();
    // Opens the picture window when it is not showing, scrolled to the point.
    void showPoint(hexopal::Point point);
    // The picture was replaced or drawn on.
    void pictureRedrawn();
    // The marks of a check, or none.
    void setCheckMarks(std::shared_ptr<const CheckOverlay> overlay);
    void clearCheckMarks();
    void close();

    // The picture window, or null while it has never been opened.
    PictureWindow* window() const { return window_.get(); }

private:
    TForm1& form_;
    std::unique_ptr<PictureWindow> window_; // a top-level window of its own
};

// Whether a picture point lies outside what Image1 shows (its top-left 1024 x 768).
bool outsideImage1(hexopal::Point point);
