#pragma once
// The screen as the desktop portal shows it: where the X server cannot see the desktop
// (Wayland, XWayland), each grab asks the portal for a screenshot file and reads it.

#include <QString>
#include <chrono>

#include "screen/portal_screenshot.h"
#include "screen/screen_reader.h"

class PortalScreen : public ScreenReader {
public:
    // Asks over the named D-Bus connection, the session bus when no name is given.
    // Holds nothing of Qt but names, so it may outlive the application object.
    explicit PortalScreen(QString connectionName = {}, std::chrono::milliseconds limit = kPortalAnswerLimit);

    // The whole request: the portal's file read into the buffer and then removed.
    hexopal::Status grab(hexopal::Bitmap& buffer) override;
    // The portal's whole picture; the monitors Qt reports, through the picture's scale.
    hexopal::Status grabDesktop(DesktopShot& shot) override;
    hexopal::Result<std::vector<Monitor>> monitors() override;

    // Whether the desktop's portal draws the mouse pointer into its pictures. KDE Plasma's
    // does, always, and offers no way to leave it out that works without a dialog;
    // GNOME's and the wlroots one leave it out.
    static bool drawsPointer();

private:
    hexopal::Result<PortalScreenshot> request();

    QString connectionName_;
    std::chrono::milliseconds limit_;
};
