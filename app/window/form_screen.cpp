// "Copy Screen" and "Test - FOR".
#include "window/tform1.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <cmath>
#include <optional>

#include "base/messages.h"
#include "dialogs/region_selector.h"
#include "drawing/bitmap_image.h"
#include "screen/screen_grabber.h"
#include "screen/screen_image.h"
#include "screen/screen_window_hiding.h"
#include "widgets/picture_view.h"
#include "window/error_display.h"
#include "window/pause.h"

namespace {
// Time for the window to get out of the way and for other programs to finish drawing.
constexpr std::chrono::milliseconds kGrabPause{1300};
} // namespace

void TForm1::Button1Click()
{
    // A screen that cannot be read fails here, before the window is hidden and the
    // pause, and the picture stays as it was.
    unwrap(ScreenGrabber.Connect());
    std::optional<WindowHiddenForGrab> hidden;
    if (ui.CheckBox_hide->isChecked())
        hidden.emplace(*this, ScreenGrabber.Screen());
    pauseFor(kGrabPause);
    if (hexopal::Status grabbed = ScreenGrabber.Grab(); !grabbed) {
        // The user said no to the portal's question: no error, only a note of it.
        if (grabbed.error().kind == hexopal::ErrorKind::Cancelled) {
            statusText()->setText(QString::fromLatin1(hexopal::kScreenshotCancelled));
            return;
        }
        unwrap(grabbed);
    }
    const hexopal::Bitmap& source = ScreenGrabber.GetCanvas();
    // The size only: the picture keeps its pixel format and the copy converts to it.
    unwrap(picture_.setWidth(kGrabWidth));
    unwrap(picture_.setHeight(kGrabHeight));
    unwrap(picture_.copyRect(kGrabRect, source, kGrabRect));
    picture_.setScreenOrigin(hexopal::Point{0, 0});
    if (hidden)
        hidden->restore();
    pictureRedrawn();
}

void TForm1::Button2Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    statusText()->setText(QString::fromLatin1(hexopal::kStatusTestFor));
    QApplication::restoreOverrideCursor();
    statusText()->setText(QString::fromLatin1(hexopal::kStatusReady));
}

void TForm1::ActionCopyScreenExecute() { Button1Click(); }

void TForm1::takeScreenPart(const std::function<hexopal::Result<ScreenPart>()>& grab)
{
    unwrap(ScreenGrabber.Connect());
    std::optional<WindowHiddenForGrab> hidden;
    if (ui.CheckBox_hide->isChecked())
        hidden.emplace(*this, ScreenGrabber.Screen());
    // A menu that gave the command has closed: what lay under it is drawn again first.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    pauseFor(kGrabPause);
    hexopal::Result<ScreenPart> part = grab();
    if (hidden)
        hidden->restore();
    if (!part) {
        if (part.error().kind == hexopal::ErrorKind::Cancelled) {
            statusText()->setText(QString::fromStdString(part.error().message));
            return;
        }
        unwrap(std::move(part));
    }
    // A new picture of its own size; the colour of fills stays the user's.
    const hexopal::TColor fill = picture_.fillColour();
    const std::int32_t width = part->picture.width();
    const std::int32_t height = part->picture.height();
    picture_.replace(std::move(part->picture));
    picture_.setFillColour(fill);
    picture_.setScreenOrigin(part->origin);
    showNewPicture();
    statusText()->setText(QString::fromLatin1(hexopal::kStatusScreenCopied)
                              .arg(width)
                              .arg(height)
                              .arg(part->origin.x)
                              .arg(part->origin.y));
}

void TForm1::ActionCopyWholeScreenExecute()
{
    takeScreenPart([]() -> hexopal::Result<ScreenPart> {
        if (hexopal::Status grabbed = ScreenGrabber.GrabDesktop(); !grabbed)
            return grabbed.error();
        return ScreenPart{ScreenGrabber.Desktop().picture, {0, 0}};
    });
}

void TForm1::listMonitors()
{
    monitorMenu_->clear();
    const std::vector<Monitor> monitors = unwrap(ScreenGrabber.Monitors());
    for (const Monitor& m : monitors) {
        const QString caption = QStringLiteral("%1 (%2 x %3 at %4, %5)")
                                    .arg(QString::fromStdString(m.name))
                                    .arg(m.area.width())
                                    .arg(m.area.height())
                                    .arg(m.area.left)
                                    .arg(m.area.top);
        QAction* item = monitorMenu_->addAction(caption);
        item->setObjectName(QString::fromStdString("Monitor_" + m.name));
        connect(item, &QAction::triggered, this,
                [this, name = m.name] { runHandler(this, [&] { copyMonitor(name); }); });
    }
}

void TForm1::copyMonitor(const std::string& name)
{
    takeScreenPart([&name]() -> hexopal::Result<ScreenPart> {
        // Looked up again at the grab: monitors come and go while a menu is open.
        hexopal::Result<std::vector<Monitor>> monitors = ScreenGrabber.Monitors();
        if (!monitors)
            return monitors.error();
        for (const Monitor& m : *monitors) {
            if (m.name != name)
                continue;
            hexopal::Result<hexopal::Bitmap> part = ScreenGrabber.GrabArea(m.area);
            if (!part)
                return part.error();
            return ScreenPart{std::move(part.value()), {m.area.left, m.area.top}};
        }
        return hexopal::makeError(hexopal::kNoSuchMonitor);
    });
}

namespace {

// The Qt screen under the pointer and its share of the desktop shot: the monitor of the
// same name, or else the screen's own geometry in device pixels.
std::optional<Monitor> monitorUnderPointer(const DesktopShot& shot, QScreen*& screen)
{
    screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return std::nullopt;
    for (const Monitor& m : shot.monitors)
        if (m.name == screen->name().toStdString())
            return m;
    const QRect g = screen->geometry();
    const double ratio = screen->devicePixelRatio();
    const auto at = [ratio](int v) { return static_cast<std::int32_t>(std::lround(v * ratio)); };
    return Monitor{screen->name().toStdString(), {at(g.left()), at(g.top()), at(g.right() + 1), at(g.bottom() + 1)}};
}

} // namespace

void TForm1::ActionCopyRegionExecute()
{
    takeScreenPart([]() -> hexopal::Result<ScreenPart> {
        if (hexopal::Status grabbed = ScreenGrabber.GrabDesktop(); !grabbed)
            return grabbed.error();
        const DesktopShot& shot = ScreenGrabber.Desktop();
        QScreen* screen = nullptr;
        const std::optional<Monitor> monitor = monitorUnderPointer(shot, screen);
        if (!monitor)
            return hexopal::makeError(hexopal::kNeedsX11);
        hexopal::Result<hexopal::Bitmap> seen = cutFromShot(shot, monitor->area);
        if (!seen)
            return seen.error();
        RegionSelector selector(imageOfBitmap(*seen), monitor->area, screen);
        const std::optional<hexopal::Rect> chosen = selector.choose();
        if (!chosen)
            return hexopal::makeError(hexopal::kRegionCancelled, hexopal::ErrorKind::Cancelled);
        hexopal::Result<hexopal::Bitmap> part = cutFromShot(shot, *chosen);
        if (!part)
            return part.error();
        return ScreenPart{std::move(part.value()), {chosen->left, chosen->top}};
    });
}
