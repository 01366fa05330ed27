#include "screen/screen_portal.h"

#include <QDBusConnection>

#include "screen/screenshot_file.h"

PortalScreen::PortalScreen(QString connectionName, std::chrono::milliseconds limit)
    : connectionName_(std::move(connectionName)), limit_(limit)
{ }

hexopal::Status PortalScreen::grab(hexopal::Bitmap& buffer)
{
    const QDBusConnection bus = connectionName_.isEmpty() ? QDBusConnection::sessionBus()
                                                          : QDBusConnection(connectionName_);
    hexopal::Result<PortalScreenshot> shot = requestScreenshot(bus, limit_);
    if (!shot)
        return shot.error();
    hexopal::Status copied = copyScreenshotFile(shot->path, buffer);
    removeScreenshotFile(shot->path, shot->asked);
    return copied;
}
