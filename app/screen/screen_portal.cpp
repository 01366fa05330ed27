#include "screen/screen_portal.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "screen/screenshot_file.h"

PortalScreen::PortalScreen(QString connectionName, std::chrono::milliseconds limit)
    : connectionName_(std::move(connectionName)), limit_(limit)
{ }

namespace {

// The monitors Qt reports, in its logical units, with the top-left of them all at (0, 0).
std::vector<Monitor> logicalMonitors()
{
    std::vector<Monitor> monitors;
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return monitors;
    QRect all;
    for (const QScreen* s : screens)
        all = all.united(s->geometry());
    for (const QScreen* s : screens) {
        const QRect g = s->geometry().translated(-all.topLeft());
        monitors.push_back({s->name().toStdString(), {g.left(), g.top(), g.right() + 1, g.bottom() + 1}});
    }
    return monitors;
}

// Logical areas through a scale, to device pixels.
std::vector<Monitor> scaledBy(std::vector<Monitor> monitors, double scale)
{
    const auto at = [scale](std::int32_t v) { return static_cast<std::int32_t>(std::lround(v * scale)); };
    for (Monitor& m : monitors)
        m.area = {at(m.area.left), at(m.area.top), at(m.area.right), at(m.area.bottom)};
    return monitors;
}

// Logical areas through the scale of a picture of the whole desktop: the portal's
// picture is in device pixels, at the scale of the most scaled monitor.
std::vector<Monitor> scaled(std::vector<Monitor> monitors, std::int32_t pictureWidth)
{
    std::int32_t logicalWidth = 0;
    for (const Monitor& m : monitors)
        logicalWidth = std::max(logicalWidth, m.area.right);
    if (logicalWidth <= 0)
        return monitors;
    return scaledBy(std::move(monitors), static_cast<double>(pictureWidth) / logicalWidth);
}

QDBusConnection busNamed(const QString& name)
{
    return name.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(name);
}

} // namespace

hexopal::Result<PortalScreenshot> PortalScreen::request()
{
    return requestScreenshot(busNamed(connectionName_), limit_);
}

bool PortalScreen::drawsPointer()
{
    const QByteArray desktops = qgetenv("XDG_CURRENT_DESKTOP");
    for (const QByteArray& desktop : desktops.split(':'))
        if (desktop == "KDE")
            return true;
    return false;
}

hexopal::Status PortalScreen::grab(hexopal::Bitmap& buffer)
{
    hexopal::Result<PortalScreenshot> shot = request();
    if (!shot)
        return shot.error();
    hexopal::Status copied = copyScreenshotFile(shot->path, buffer);
    removeScreenshotFile(shot->path, shot->asked);
    return copied;
}

hexopal::Status PortalScreen::grabDesktop(DesktopShot& shot)
{
    hexopal::Result<PortalScreenshot> answer = request();
    if (!answer)
        return answer.error();
    hexopal::Result<hexopal::Bitmap> picture = readWholeScreenshotFile(answer->path);
    removeScreenshotFile(answer->path, answer->asked);
    if (!picture)
        return picture.error();
    shot.monitors = scaled(logicalMonitors(), picture->width());
    if (shot.monitors.empty())
        shot.monitors.push_back({"screen", {0, 0, picture->width(), picture->height()}});
    shot.picture = std::move(picture.value());
    return {};
}

hexopal::Result<std::vector<Monitor>> PortalScreen::monitors()
{
    // As a grab will cut them: the portal's picture has the scale of the most scaled
    // monitor, so each monitor's area is at that scale, not at its own.
    double scale = 1.0;
    for (const QScreen* s : QGuiApplication::screens())
        scale = std::max(scale, s->devicePixelRatio());
    return scaledBy(logicalMonitors(), scale);
}
