#pragma once
// The Screen menu beside "Copy Screen": the whole desktop, one monitor, or a region
// chosen on the frozen screen. Each becomes the picture, which remembers where it lay.
// Every grab of the window, Copy Screen's too, goes out of the window's way here.

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "base/geometry.h"
#include "base/result.h"
#include "image/bitmap.h"

class QMenu;
class StatusLine;
class TForm1;

class ScreenMenu : public QObject {
    Q_OBJECT
public:
    ScreenMenu(TForm1& form, StatusLine& status);

    void copyWholeScreen();
    void copyMonitor(const std::string& name);
    void copyRegion();

    // Runs a grab out of the window's way. The screen is connected first, so that one
    // that cannot be read fails before the window is hidden and the pause; the window
    // hides when "Hide on copy" says so, what lay under a closed menu is drawn again,
    // and after the pause the grab runs and the window comes back. A grab the user
    // cancelled is no error: the status line says so and the answer is false. Any
    // other failure ends the handler as an error. Through the desktop portal the status
    // line says that the desktop is at work while it is, input of the wait is dropped,
    // and a picture that holds the pointer is said to.
    bool grabOutOfTheWay(const std::function<hexopal::Status()>& grab);

private:
    // Where a part of the screen lay: the picture then remembers the screen point of
    // its corner.
    struct ScreenPart {
        hexopal::Bitmap picture;
        hexopal::Point origin;
    };
    // Takes a part of the screen as Copy Screen takes its corner; the picture changes
    // only when the grab gives a picture, and takes the part's own size.
    void takeScreenPart(const std::function<hexopal::Result<ScreenPart>()>& grab);
    // The Copy monitor submenu, listed afresh each time it opens.
    void listMonitors();

    TForm1& form_;
    StatusLine& status_;
    QMenu* monitorMenu_ = nullptr; // Screen > Copy monitor
    // Said after a grab whose picture holds the pointer (empty for the others).
    QString pointerNote_;
};
