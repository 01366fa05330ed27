#include "window/screen_menu.h"

#include <QAction>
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
#include "screen/screen_portal.h"
#include "screen/screen_window_hiding.h"
#include "window/error_display.h"
#include "window/pause.h"
#include "window/status_line.h"
#include "window/tform1.h"

namespace {

// Time for the window to get out of the way and for other programs to finish drawing.
constexpr std::chrono::milliseconds kGrabPause{1300};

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

// The status line while the desktop is asked for a screenshot; the text before comes
// back after, unless another took its place meanwhile.
class StatusWhileAsking {
public:
    explicit StatusWhileAsking(StatusLine& status) : status_(status), before_(status.label()->text())
    {
        status_.showNow(QString::fromLatin1(hexopal::kStatusAskingDesktop));
        shown_ = status_.shownText();
    }
    ~StatusWhileAsking()
    {
        if (status_.shownText() == shown_)
            status_.show(before_);
    }
    StatusWhileAsking(const StatusWhileAsking&) = delete;
    StatusWhileAsking& operator=(const StatusWhileAsking&) = delete;

private:
    StatusLine& status_;
    QString before_;
    std::uint64_t shown_ = 0;
};

// Presses and keys that came while the portal was asked waited in the queue; each would
// now run its command, a second Copy Screen among them, which on a desktop whose
// question is still open costs another wait. They are dropped here.
void dropInputOfTheWait()
{
    struct Dropper : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Wheel:
                return true;
            default:
                return false;
            }
        }
    } dropper;
    qApp->installEventFilter(&dropper);
    QApplication::processEvents();
    qApp->removeEventFilter(&dropper);
}

} // namespace

ScreenMenu::ScreenMenu(TForm1& form, StatusLine& status) : form_(form), status_(status)
{
    monitorMenu_ = new QMenu(&form);
    monitorMenu_->setObjectName(QStringLiteral("MonitorMenu"));
    form.ui.ActionCopyMonitor->setMenu(monitorMenu_);
    connect(monitorMenu_, &QMenu::aboutToShow, this, [this] { runHandler(&form_, [&] { listMonitors(); }); });
}

bool ScreenMenu::grabOutOfTheWay(const std::function<hexopal::Status()>& grab)
{
    unwrap(ScreenGrabber.Connect());
    const bool throughPortal = dynamic_cast<PortalScreen*>(ScreenGrabber.Screen()) != nullptr;
    // The desktop may show its own question first (GNOME does, once): the status line
    // says who is at work, for as long as the request is pending.
    std::optional<StatusWhileAsking> asking;
    if (throughPortal)
        asking.emplace(status_);
    std::optional<WindowHiddenForGrab> hidden;
    if (form_.ui.CheckBox_hide->isChecked())
        hidden.emplace(form_, ScreenGrabber.Screen());
    // A menu that gave the command has closed: what lay under it is drawn again first.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    pauseFor(kGrabPause);
    hexopal::Status grabbed = grab();
    if (hidden)
        hidden->restore();
    if (throughPortal)
        dropInputOfTheWait();
    asking.reset();
    pointerNote_ = grabbed && throughPortal && PortalScreen::drawsPointer()
        ? QString::fromLatin1(hexopal::kStatusPointerInPicture)
        : QString();
    if (!grabbed && grabbed.error().kind == hexopal::ErrorKind::Cancelled) {
        // The user said no to the portal's question or the region: only a note of it.
        status_.show(QString::fromStdString(grabbed.error().message));
        return false;
    }
    unwrap(std::move(grabbed));
    if (!pointerNote_.isEmpty())
        status_.show(pointerNote_);
    return true;
}

void ScreenMenu::takeScreenPart(const std::function<hexopal::Result<ScreenPart>()>& grab)
{
    std::optional<ScreenPart> part;
    const bool taken = grabOutOfTheWay([&]() -> hexopal::Status {
        hexopal::Result<ScreenPart> grabbed = grab();
        if (!grabbed)
            return grabbed.error();
        part = std::move(grabbed).value();
        return {};
    });
    if (!taken)
        return;
    // A new picture of its own size; the colour of fills stays the user's.
    hexopal::PictureSurface& picture = form_.picture();
    const hexopal::TColor fill = picture.fillColour();
    const std::int32_t width = part->picture.width();
    const std::int32_t height = part->picture.height();
    picture.replace(std::move(part->picture));
    picture.setFillColour(fill);
    picture.setScreenOrigin(part->origin);
    form_.showNewPicture();
    QString copied = QString::fromLatin1(hexopal::kStatusScreenCopied)
                         .arg(width)
                         .arg(height)
                         .arg(part->origin.x)
                         .arg(part->origin.y);
    if (!pointerNote_.isEmpty())
        copied += QLatin1Char(' ') + pointerNote_ + QLatin1Char('.');
    status_.show(copied);
}

void ScreenMenu::copyWholeScreen()
{
    takeScreenPart([]() -> hexopal::Result<ScreenPart> {
        if (hexopal::Status grabbed = ScreenGrabber.GrabDesktop(); !grabbed)
            return grabbed.error();
        return ScreenPart{ScreenGrabber.Desktop().picture, {0, 0}};
    });
}

void ScreenMenu::listMonitors()
{
    monitorMenu_->clear();
    const std::vector<Monitor> monitors = unwrap(ScreenGrabber.Monitors());
    for (const Monitor& m : monitors) {
        const QString caption = QString::fromLatin1(hexopal::kMonitorItem)
                                    .arg(QString::fromStdString(m.name))
                                    .arg(m.area.width())
                                    .arg(m.area.height())
                                    .arg(m.area.left)
                                    .arg(m.area.top);
        QAction* item = monitorMenu_->addAction(caption);
        item->setObjectName(QString::fromStdString("Monitor_" + m.name));
        connect(item, &QAction::triggered, this,
                [this, name = m.name] { runHandler(&form_, [&] { copyMonitor(name); }); });
    }
}

void ScreenMenu::copyMonitor(const std::string& name)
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

void ScreenMenu::copyRegion()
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
