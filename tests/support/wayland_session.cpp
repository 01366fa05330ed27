#include "support/wayland_session.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

#include "formats/png_codec.h"
#include "formats/whole_file.h"
#include "screen/screen_portal.h"

std::string waylandSessionMissing(const char* platform)
{
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (!display || !*display || !std::getenv("SWAYSOCK"))
        return "Not inside the headless Wayland session: run under tests/wayland-run";
    if (QGuiApplication::platformName() != QLatin1String(platform))
        return "Runs on Qt's " + std::string(platform) + " platform, this is "
            + QGuiApplication::platformName().toStdString();
    return {};
}

bool swaymsg(const QStringList& arguments)
{
    QProcess sway;
    sway.start(QStringLiteral("swaymsg"), arguments);
    return sway.waitForFinished(5000) && sway.exitStatus() == QProcess::NormalExit && sway.exitCode() == 0;
}

bool placeWindow(const QString& title, const QRect& where)
{
    const QString command = QStringLiteral("[title=\"^%1$\"] floating enable, border none, "
                                           "resize set width %2 px height %3 px, move absolute position %4 %5")
                                .arg(title)
                                .arg(where.width())
                                .arg(where.height())
                                .arg(where.x())
                                .arg(where.y());
    return QTest::qWaitFor([&] { return swaymsg({command}); }, 5000);
}

namespace {

// Whether a node of sway's tree, or one inside it, is a visible window of this title.
bool showsWindow(const QJsonObject& node, const QString& title)
{
    if (node.value(QStringLiteral("name")).toString() == title && node.value(QStringLiteral("visible")).toBool())
        return true;
    for (const char* children : {"nodes", "floating_nodes"})
        for (const QJsonValue& child : node.value(QLatin1String(children)).toArray())
            if (showsWindow(child.toObject(), title))
                return true;
    return false;
}

// Whether sway shows a window of this title; true too when sway cannot say.
bool swayShowsWindow(const QString& title)
{
    QProcess sway;
    sway.start(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree"), QStringLiteral("-r")});
    if (!sway.waitForFinished(5000) || sway.exitStatus() != QProcess::NormalExit || sway.exitCode() != 0)
        return true;
    return showsWindow(QJsonDocument::fromJson(sway.readAllStandardOutput()).object(), title);
}

} // namespace

bool hideFromScreen(QWidget* window)
{
    window->hide();
    const QString title = window->windowTitle();
    return QTest::qWaitFor([&] { return !swayShowsWindow(title); }, 5000);
}

ColourWindow::ColourWindow(const QString& title, hexopal::TColor colour, const QRect& where)
    : widget_(std::make_unique<QWidget>())
{
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window,
                     QColor(hexopal::redOf(colour), hexopal::greenOf(colour), hexopal::blueOf(colour)));
    widget_->setPalette(palette);
    widget_->setAutoFillBackground(true);
    widget_->setWindowTitle(title);
    widget_->resize(where.size());
    widget_->show();
    placed_ = QTest::qWaitForWindowExposed(widget_.get()) && placeWindow(title, where);
}

bool grabUntil(hexopal::Bitmap& grab, const std::function<bool(const hexopal::Bitmap&)>& check)
{
    PortalScreen portal;
    const QDeadlineTimer deadline(5000);
    do {
        if (portal.grab(grab).ok() && check(grab))
            return true;
        QTest::qWait(20);
    } while (!deadline.hasExpired());
    return false;
}

int pixelsOtherThanBackground(const hexopal::Bitmap& grab, const QRect& where)
{
    const QRect r = where.intersected(QRect(0, 0, grab.width(), grab.height()));
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += grab.pixel(x, y) != kSessionBackground;
    return count;
}

hexopal::Bitmap grimScreenshot()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("grim.png"));
    QProcess grim;
    grim.start(QStringLiteral("grim"), {file});
    if (!grim.waitForFinished(10000) || grim.exitCode() != 0) {
        ADD_FAILURE() << "grim failed: " << grim.readAllStandardError().toStdString();
        return {};
    }
    const auto bytes = hexopal::readWholeFile(file.toStdString());
    if (!bytes) {
        ADD_FAILURE() << "grim's picture cannot be read: " << bytes.error().message;
        return {};
    }
    hexopal::Result<hexopal::Bitmap> seen = hexopal::decodePng(*bytes);
    if (!seen) {
        ADD_FAILURE() << "grim's picture cannot be read: " << seen.error().message;
        return {};
    }
    return std::move(seen.value());
}
