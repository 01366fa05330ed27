// The Screen menu on a real X server: the whole desktop, one monitor and a region
// chosen with real presses and keys, each compared with the screen as another program
// reads it (ImageMagick's import).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "base/messages.h"
#include "dialogs/region_selector.h"
#include "formats/png_codec.h"
#include "formats/whole_file.h"
#include "screen/screen_grabber.h"
#include "support/desktop_input_driver.h"
#include "support/picture_difference.h"
#include "support/screen_colour_windows.h"
#include "support/screen_test_scene.h"
#include "window/pause.h"
#include "window/tform1.h"

using hexopal::Bitmap;
using hexopal::Rect;

namespace {

bool waitFor(const std::function<bool()>& condition, int milliseconds = 5000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The screen as import reads it, or the empty bitmap.
Bitmap screenAsImportReadsIt()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("screen.png"));
    if (!runTool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file}))
        return {};
    const hexopal::Result<std::vector<std::uint8_t>> bytes = hexopal::readWholeFile(file.toStdString());
    if (!bytes)
        return {};
    hexopal::Result<Bitmap> png = hexopal::decodePng(*bytes);
    return png ? std::move(png.value()) : Bitmap{};
}

QWidget* regionSelector()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("RegionSelector") && w->isVisible())
            return w;
    return nullptr;
}

constexpr Rect kStripe{300, 200, 700, 260};
constexpr hexopal::TColor kStripeColour = hexopal::makeTColor(10, 200, 30);

} // namespace

class X11ScreenMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString missing = missingInputTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        if (!windows_.connected())
            GTEST_SKIP() << "Screen capture needs an X11 session";
        const ColourWindows::Size size = windows_.screenSize();
        windows_.put(Rect{0, 0, size.width, size.height}, kSceneBackground);
        windows_.put(kStripe, kStripeColour);
        for (const Probe& p : kCorners)
            windows_.put(Rect{p.x, p.y, p.x + 1, p.y + 1}, p.colour);
        windows_.sync();
        // The pause is recorded, not slept: the grab comes at once.
        oldPause_ = setPauseFunction([this](std::chrono::milliseconds) { ++pauses_; });
        form_.ui.CheckBox_hide->setChecked(true);
        form_.show();
        ASSERT_TRUE(waitFor([&] { return windows_.viewable(static_cast<std::uint32_t>(form_.winId())); }));
    }
    void TearDown() override
    {
        if (oldPause_)
            setPauseFunction(oldPause_);
    }

    // The screen as it was during the grab: the window, hidden for it, hidden again.
    Bitmap screenWithoutTheWindow()
    {
        form_.hide();
        waitFor([&] { return !windows_.viewable(static_cast<std::uint32_t>(form_.winId())); });
        windows_.sync();
        return screenAsImportReadsIt();
    }

    QString status() const { return form_.statusText()->text(); }

    ColourWindows windows_;
    TForm1 form_;
    PauseFunction oldPause_;
    int pauses_ = 0;
};

TEST_F(X11ScreenMenu, CopyWholeScreenTakesTheDesktopPixelForPixel)
{
    form_.ui.ActionCopyWholeScreen->trigger();
    EXPECT_EQ(pauses_, 1);
    const Bitmap& picture = *form_.picture().bitmap();
    const ColourWindows::Size size = windows_.screenSize();
    EXPECT_EQ(picture.width(), size.width);
    EXPECT_EQ(picture.height(), size.height);
    EXPECT_EQ(form_.picture().screenOrigin(), (hexopal::Point{0, 0}));
    EXPECT_EQ(status(),
              QStringLiteral("Copied %1 x %2 pixels of the screen at 0, 0.").arg(size.width).arg(size.height));
    const Bitmap screen = screenWithoutTheWindow();
    ASSERT_FALSE(screen.empty()) << "import could not read the screen";
    EXPECT_EQ(firstDifference(picture, screen, {0, 0}), "");
}

TEST_F(X11ScreenMenu, EachMonitorIsListedByNameAndCopiedFromItsPlace)
{
    const ColourWindows::Size size = windows_.screenSize();
    const int half = size.width / 2;
    const QString left = QStringLiteral("%1/300x%2/200+0+0").arg(half).arg(size.height);
    const QString right = QStringLiteral("%1/300x%2/200+%3+0").arg(size.width - half).arg(size.height).arg(half);
    ASSERT_TRUE(runTool(QStringLiteral("xrandr"), {"--setmonitor", "HEXOPAL-LEFT", left, "none"}));
    ASSERT_TRUE(runTool(QStringLiteral("xrandr"), {"--setmonitor", "HEXOPAL-RIGHT", right, "none"}));
    struct Unset {
        ~Unset()
        {
            runTool(QStringLiteral("xrandr"), {"--delmonitor", "HEXOPAL-LEFT"});
            runTool(QStringLiteral("xrandr"), {"--delmonitor", "HEXOPAL-RIGHT"});
        }
    } unset;

    QMenu* menu = form_.ui.ActionCopyMonitor->menu();
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    QStringList captions;
    for (QAction* a : menu->actions())
        captions << a->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("HEXOPAL-LEFT (%1 x %2 at 0, 0)").arg(half).arg(size.height)))
        << captions.join(QStringLiteral(" | ")).toStdString();
    const QString rightCaption =
        QStringLiteral("HEXOPAL-RIGHT (%1 x %2 at %3, 0)").arg(size.width - half).arg(size.height).arg(half);
    QAction* rightItem = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == rightCaption)
            rightItem = a;
    ASSERT_NE(rightItem, nullptr) << captions.join(QStringLiteral(" | ")).toStdString();

    rightItem->trigger();
    const Bitmap& picture = *form_.picture().bitmap();
    EXPECT_EQ(picture.width(), size.width - half);
    EXPECT_EQ(picture.height(), size.height);
    EXPECT_EQ(form_.picture().screenOrigin(), (hexopal::Point{half, 0}));
    const Bitmap screen = screenWithoutTheWindow();
    ASSERT_FALSE(screen.empty()) << "import could not read the screen";
    EXPECT_EQ(firstDifference(picture, screen, {half, 0}), "");
}

TEST_F(X11ScreenMenu, ARegionIsDraggedOrPlacedWithKeysAndEscapeChangesNothing)
{
    struct Case {
        const char* name;
        std::function<void()> input;
        Rect expected; // empty for a cancel
    };
    const Case cases[] = {
        {"drag",
         [] {
             xdotool({"mousemove", "320", "210", "mousedown", "1", "mousemove", "400", "240", "mousemove", "419", "249",
                      "mouseup", "1"});
         },
         Rect{320, 210, 420, 250}},
        // The first arrow places 64 x 64 at the pointer, then it moves; Ctrl sizes it.
        {"keys",
         [] {
             xdotool({"mousemove", "290", "190"});
             pressKeys(QStringLiteral("Right Right Right ctrl+Left ctrl+Left ctrl+Left ctrl+Left shift+Down Return"));
         },
         Rect{292, 200, 352, 264}},
        {"escape", [] { pressKeys(QStringLiteral("Right Escape")); }, Rect{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t revision = form_.picture().revision();
        // The input goes to the chooser once it shows; one still open after it is closed.
        QTimer watch;
        watch.setInterval(50);
        QObject::connect(&watch, &QTimer::timeout, &form_, [&] {
            QWidget* shown = regionSelector();
            if (shown == nullptr)
                return;
            watch.stop();
            // Input goes to the chooser once the X server has given it the keyboard, which
            // it asks for once it is on the screen. (It grabs the keyboard too, so Qt
            // does not count it as active.)
            const QByteArray chooser = QByteArray::number(shown->winId());
            EXPECT_TRUE(waitFor([&] {
                // xdotool may name the window and still end with a failure.
                QByteArray focus;
                runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}, &focus);
                return focus.trimmed() == chooser;
            })) << "the chooser never had the keyboard";
            // The input ends with what ends the choice; the chooser hides once this
            // returns.
            bool ended = false;
            QObject::connect(qobject_cast<RegionSelector*>(shown), &RegionSelector::finished, &watch,
                             [&] { ended = true; });
            c.input();
            EXPECT_TRUE(waitFor([&] { return ended; })) << "the input did not end the choice";
            if (QWidget* open = regionSelector())
                open->close();
        });
        watch.start();
        form_.ui.ActionCopyRegion->trigger();
        if (c.expected.width() == 0) {
            EXPECT_EQ(form_.picture().revision(), revision);
            EXPECT_EQ(status(), QString::fromLatin1(hexopal::kRegionCancelled));
            continue;
        }
        const Bitmap& picture = *form_.picture().bitmap();
        ASSERT_EQ(picture.width(), c.expected.width());
        ASSERT_EQ(picture.height(), c.expected.height());
        EXPECT_EQ(form_.picture().screenOrigin(), (hexopal::Point{c.expected.left, c.expected.top}));
        const Bitmap screen = screenWithoutTheWindow();
        ASSERT_FALSE(screen.empty()) << "import could not read the screen";
        EXPECT_EQ(firstDifference(picture, screen, {c.expected.left, c.expected.top}), "");
        form_.show();
        ASSERT_TRUE(waitFor([&] { return windows_.viewable(static_cast<std::uint32_t>(form_.winId())); }));
    }
}
