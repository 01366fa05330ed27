#pragma once
// What a desktop picker's users expect beyond the window design: the arrow keys move
// the pick, the picture zooms, the status bar follows the pointer, pictures come from
// drops and the clipboard, and the pick copies as hex.

#include <QObject>
#include <QPointF>
#include <QString>

class QLabel;
class TForm1;

class DesktopExtras : public QObject {
    Q_OBJECT
public:
    explicit DesktopExtras(TForm1& form);

    // The arrow keys on Image1: the pick moves a pixel, and stays on what Image1 shows.
    void nudge(int dx, int dy);
    // Image1 at the zoom, keeping the picture point under `about` in place.
    void zoom(int zoom, QPointF about);
    void zoomIn();
    void zoomOut();
    void zoomReset();
    // The pixel under the pointer, in the status bar's live readout.
    void hover(int x, int y);
    // Edit menu: a picture from the clipboard, and the pick as text.
    void pastePicture();
    void copyHex();
    void copyPointColour();

    QLabel* liveReadout() const { return liveReadout_; }

protected:
    // A picture file dropped on the window opens.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions();
    void wireImage1();
    // The keyboard zooms about the pointer when it is over the picture, else about the
    // middle of what is shown.
    void zoomAboutPointer(int steps);
    // The live readout's text, which is also what a screen reader hears of it.
    void showLiveReadout(const QString& text);

    TForm1& form_;
    QLabel* liveReadout_ = nullptr;
    QString draggedFile_; // the file a drag over the window carries
};
