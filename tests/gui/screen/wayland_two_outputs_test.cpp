// The Screen menu on a Wayland desktop of two outputs side by side, the second at scale 2,
// inside the session of tests/wayland-run. The portal's picture has the scale of the most
// scaled output, as grim's has: the whole screen, each monitor and a region are checked
// pixel for pixel against grim's picture, cut at the same device pixels.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include "screen/screen_grabber.h"
#include "support/form_fixture.h"
#include "support/wayland_session.h"

using hexopal::Bitmap;

namespace {

constexpr hexopal::TColor kBlue = hexopal::makeTColor(0, 0, 255);
constexpr hexopal::TColor kYellow = hexopal::makeTColor(255, 255, 0);
// The second output: 640 x 480 device pixels at scale 2, so 320 x 240 of the layout,
// right of the first (1280 x 1024 at scale 1).
const QString kSecondOutput = QStringLiteral("HEADLESS-2");
const QRect kSecondLayout(1280, 0, 320, 240);
// A window of known colour on each output, in layout units.
const QRect kFirstProbe(1000, 740, 100, 100);
const QRect kSecondProbe(1400, 100, 100, 100);
// The desktop at scale 2: every layout unit is two pixels of the picture.
constexpr int kScale = 2;
const QString kFormTitle = QStringLiteral("hexopal-test-form");

QScreen* screenNamed(const QString& name)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

// Pixels of the part that differ from the whole at the part's place.
int differingPixels(const Bitmap& part, const Bitmap& whole, hexopal::Point at)
{
    int differ = 0;
    for (std::int32_t y = 0; y < part.height(); ++y)
        for (std::int32_t x = 0; x < part.width(); ++x)
            differ += part.pixel(x, y) != whole.pixel(at.x + x, at.y + y);
    return differ;
}

} // namespace

class WaylandTwoOutputs : public FormTest {
protected:
    void SetUp() override
    {
        if (const std::string why = waylandSessionMissing("wayland"); !why.empty())
            GTEST_SKIP() << why;
        if (screenNamed(kSecondOutput) == nullptr) {
            ASSERT_TRUE(swaymsg({QStringLiteral("create_output")}));
        }
        ASSERT_TRUE(swaymsg({QStringLiteral("output %1 resolution 640x480 position 1280 0 scale 2 "
                                            "bg #00ff00 solid_color")
                                 .arg(kSecondOutput)}));
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                const QScreen* s = screenNamed(kSecondOutput);
                return s && s->geometry() == kSecondLayout && s->devicePixelRatio() == kScale;
            },
            5000))
            << "Qt never saw the second output at scale 2";
        FormTest::SetUp();
        ScreenGrabber.ReadWith(nullptr);
        firstProbe_ = std::make_unique<ColourWindow>(QStringLiteral("hexopal-probe-1"), kBlue, kFirstProbe);
        secondProbe_ = std::make_unique<ColourWindow>(QStringLiteral("hexopal-probe-2"), kYellow, kSecondProbe);
        ASSERT_TRUE(firstProbe_->placed() && secondProbe_->placed());
        form->setWindowTitle(kFormTitle);
        form->ui.CheckBox_hide->setChecked(true);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(placeWindow(kFormTitle, QRect(60, 60, 600, 400)));
        // Both probes on the screen, each at its output's place in the picture.
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                if (!ScreenGrabber.GrabDesktop())
                    return false;
                const Bitmap& p = ScreenGrabber.Desktop().picture;
                return p.width() == 3200 && p.pixel(1050 * kScale, 790 * kScale) == kBlue
                    && p.pixel(1450 * kScale, 150 * kScale) == kYellow;
            },
            10000))
            << "the probes never showed on the screen";
    }
    void TearDown() override
    {
        ScreenGrabber.ReadWith(nullptr);
        FormTest::TearDown();
    }

    // What grim sees of the whole desktop, with the window out of the way as for a grab.
    Bitmap grimPicture()
    {
        EXPECT_TRUE(hideFromScreen(form.get())) << "sway still shows the window";
        Bitmap seen = grimScreenshot();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return seen;
    }

    void command(QAction* action)
    {
        const auto shown = collectMessages([&] { action->trigger(); });
        for (const ShownMessage& m : shown)
            ADD_FAILURE() << action->text().toStdString() << " said: " << m.text.toStdString();
    }

    std::unique_ptr<ColourWindow> firstProbe_;
    std::unique_ptr<ColourWindow> secondProbe_;
};

TEST_F(WaylandTwoOutputs, TheWholeScreenAndEachMonitorAreGrimsPixels)
{
    command(form->ui.ActionCopyWholeScreen);
    const Bitmap whole = *form->picture().bitmap();
    const Bitmap seen = grimPicture();
    ASSERT_EQ(seen.width(), 3200);
    ASSERT_EQ(seen.height(), 2048);
    ASSERT_EQ(whole.width(), seen.width());
    ASSERT_EQ(whole.height(), seen.height());
    EXPECT_EQ(differingPixels(whole, seen, {0, 0}), 0);
    EXPECT_EQ(whole.pixel(1450 * kScale, 150 * kScale), kYellow);

    // Each output as a monitor, in the picture's device pixels.
    const struct {
        QString caption;
        hexopal::Rect area;
    } monitors[] = {
        {QStringLiteral("HEADLESS-1 (2560 x 2048 at 0, 0)"), {0, 0, 2560, 2048}},
        {QStringLiteral("HEADLESS-2 (640 x 480 at 2560, 0)"), {2560, 0, 3200, 480}},
    };
    QMenu* menu = form->ui.ActionCopyMonitor->menu();
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), std::size(monitors));
    for (std::size_t i = 0; i < std::size(monitors); ++i) {
        SCOPED_TRACE(monitors[i].caption.toStdString());
        QAction* item = menu->actions()[static_cast<int>(i)];
        EXPECT_EQ(item->text(), monitors[i].caption);
        command(item);
        const Bitmap& picture = *form->picture().bitmap();
        const hexopal::Rect& area = monitors[i].area;
        ASSERT_EQ(picture.width(), area.width());
        ASSERT_EQ(picture.height(), area.height());
        EXPECT_EQ(form->picture().screenOrigin(), (hexopal::Point{area.left, area.top}));
        EXPECT_EQ(differingPixels(picture, seen, {area.left, area.top}), 0);
    }
}

// Keys typed by a virtual keyboard into the region chooser, once it has the keyboard.
class WaylandTwoOutputsRegion : public WaylandTwoOutputs {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("wtype")).isEmpty())
            GTEST_SKIP() << "wtype is not installed (package wtype)";
        WaylandTwoOutputs::SetUp();
        // A key held past the repeat delay, as a loaded machine may deliver its release,
        // would count twice: keyboards made from here on do not repeat.
        ASSERT_TRUE(swaymsg({QStringLiteral("input type:keyboard repeat_rate 0")}));
    }

    // Copy region with these wtype arguments (keys, held modifiers); the picture's
    // screen origin after it.
    hexopal::Point regionByKeys(const QStringList& keys)
    {
        QProcess wtype;
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* chooser = QApplication::activeWindow();
            if (chooser == nullptr || chooser->objectName() != QLatin1String("RegionSelector") || !chooser->isVisible())
                return;
            poll.stop();
            wtype.start(QStringLiteral("wtype"), QStringList{QStringLiteral("-s"), QStringLiteral("300")} + keys);
        });
        poll.start();
        command(form->ui.ActionCopyRegion);
        EXPECT_FALSE(poll.isActive()) << "the region chooser never had the keyboard";
        wtype.waitForFinished(5000);
        return form->picture().screenOrigin().value_or(hexopal::Point{-1, -1});
    }

    // The key pressed this many times, with a modifier held where one is given.
    static QStringList pressed(int times, const QString& key, const QString& modifier = {})
    {
        QStringList keys;
        if (!modifier.isEmpty())
            keys << QStringLiteral("-M") << modifier;
        for (int i = 0; i < times; ++i)
            keys << QStringLiteral("-k") << key;
        if (!modifier.isEmpty())
            keys << QStringLiteral("-m") << modifier;
        return keys;
    }
};

TEST_F(WaylandTwoOutputsRegion, KeysPlaceMoveAndSizeARegionCutThroughTheScale)
{
    const QString right = QStringLiteral("Right");
    const QString down = QStringLiteral("Down");
    const QString enter = QStringLiteral("Return");
    // The first arrow key places 64 x 64 pixels at the pointer.
    const hexopal::Point placed = regionByKeys(pressed(1, right) + pressed(1, enter));
    EXPECT_EQ(form->picture().bitmap()->width(), 64);
    EXPECT_EQ(form->picture().bitmap()->height(), 64);

    // Then Shift moves it by 10, the arrows alone by 1 and Ctrl sizes it, in the picture's
    // pixels: over the corner of the first output's probe, 20 device pixels up and left
    // of it, one pixel wider.
    const hexopal::Point target{kFirstProbe.left() * kScale - 20, kFirstProbe.top() * kScale - 20};
    const int dx = target.x - placed.x;
    const int dy = target.y - placed.y;
    ASSERT_GE(dx, 0);
    ASSERT_GE(dy, 0);
    const QString shift = QStringLiteral("shift");
    const hexopal::Point moved = regionByKeys(
        pressed(1, right) + pressed(dx / 10, right, shift) + pressed(dx % 10, right) + pressed(dy / 10, down, shift)
        + pressed(dy % 10, down) + pressed(1, right, QStringLiteral("ctrl")) + pressed(1, enter));
    EXPECT_EQ(moved, target);
    const Bitmap region = *form->picture().bitmap();
    ASSERT_EQ(region.width(), 65);
    ASSERT_EQ(region.height(), 64);
    // The output at scale 1 is drawn twice as large into the picture, blended at the
    // probe's edge: a few pixels in from it on each side.
    EXPECT_EQ(region.pixel(16, 16), kSessionBackground);
    EXPECT_EQ(region.pixel(24, 24), kBlue);
    EXPECT_EQ(region.pixel(64, 63), kBlue);
    const Bitmap seen = grimPicture();
    ASSERT_EQ(seen.width(), 3200);
    EXPECT_EQ(differingPixels(region, seen, moved), 0);
}
