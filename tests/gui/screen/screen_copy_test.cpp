// "Copy Screen" and "Test - FOR" on the main window.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <cstring>
#include <functional>
#include <vector>

#include "screen/screen_grabber.h"
#include "support/scoped_env.h"
#include "support/screen_colour_windows.h"
#include "support/screen_fake_window_manager.h"
#include "support/screen_test_scene.h"
#include "window/error_display.h"
#include "window/pause.h"
#include "window/tform1.h"

using hexopal::Bitmap;
using hexopal::PixelFormat;
using hexopal::Rect;
using hexopal::TColor;

namespace {

// Records the pauses asked for instead of sleeping; runs a check at each one.
class PauseRecorder {
public:
    explicit PauseRecorder(std::function<void()> duringPause = {})
        : old_(setPauseFunction([this, duringPause](std::chrono::milliseconds d) {
              pauses.push_back(d);
              if (duringPause)
                  duringPause();
          }))
    { }
    ~PauseRecorder() { setPauseFunction(old_); }
    std::vector<std::chrono::milliseconds> pauses;

private:
    PauseFunction old_;
};

const std::vector<std::chrono::milliseconds> kOneGrabPause{std::chrono::milliseconds(1300)};

// Handles events until the condition holds or five seconds have passed.
bool waitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(5000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

bool sameRows(const Bitmap& a, const Bitmap& b)
{
    if (a.width() != b.width() || a.height() != b.height() || a.format() != b.format())
        return false;
    for (std::int32_t y = 0; y < a.height(); ++y)
        if (std::memcmp(a.rowData(y), b.rowData(y), a.stride()) != 0)
            return false;
    return true;
}

// Pixels of the grab area that are covered by the window's frame rectangle and do not
// show the scene's background there.
int windowPixelsIn(const Bitmap& grab, const QWidget& window)
{
    const QRect r = window.frameGeometry().intersected(QRect(0, 0, 1024, 768));
    int count = 0;
    for (int y = r.top() + 1; y < r.bottom(); ++y)
        for (int x = r.left() + 1; x < r.right(); ++x)
            count += grab.pixel(x, y) != kSceneBackground;
    return count;
}

} // namespace

class X11CopyScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::string why; !sceneFits(windows_, &why))
            GTEST_SKIP() << why;
        putGrabScene(windows_);
        form_.show();
        // The window is on the screen once the server shows it and Qt has painted it.
        ASSERT_TRUE(waitFor([&] { return windows_.viewable(static_cast<std::uint32_t>(form_.winId())); }));
        ASSERT_TRUE(waitFor([&] {
            windows_.sync();
            return ScreenGrabber.Grab().ok() && windowPixelsIn(ScreenGrabber.GetCanvas(), form_) > 0;
        })) << "the window never showed on the screen";
    }

    void copyScreen(bool hide)
    {
        form_.control<QCheckBox>("CheckBox_hide")->setChecked(hide);
        form_.Button1Click();
    }

    ColourWindows windows_;
    TForm1 form_;
};

TEST_F(X11CopyScreen, PictureBecomesTheGrabAfterTheOnePause)
{
    PauseRecorder pause;
    copyScreen(false);
    EXPECT_EQ(pause.pauses, kOneGrabPause);
    const Bitmap& picture = *form_.picture().bitmap();
    for (const Probe& p : kCorners)
        EXPECT_EQ(picture.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    EXPECT_TRUE(sameRows(picture, ScreenGrabber.GetCanvas()));
    // Unhidden, the window itself is in the grab.
    EXPECT_GT(windowPixelsIn(picture, form_), 0);
    EXPECT_EQ(form_.windowState(), Qt::WindowNoState);
}

TEST_F(X11CopyScreen, HideOnCopyKeepsTheWindowOutOfTheGrabAndEndsNormal)
{
    const struct {
        const char* name;
        void (QWidget::*show)();
    } starts[] = {{"normal", &QWidget::showNormal}, {"maximised", &QWidget::showMaximized}};
    const auto formWindow = static_cast<std::uint32_t>(form_.winId());
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        (form_.*start.show)();
        ASSERT_TRUE(waitFor([&] { return windows_.viewable(formWindow); }));
        // The window must be off the screen already when the pause begins.
        bool shownDuringPause = true;
        PauseRecorder pause([&] { shownDuringPause = windows_.viewable(formWindow); });
        copyScreen(true);
        EXPECT_EQ(pause.pauses, kOneGrabPause);
        EXPECT_FALSE(shownDuringPause);
        const Bitmap& picture = *form_.picture().bitmap();
        EXPECT_EQ(windowPixelsIn(picture, form_), 0);
        for (const Probe& p : kCorners)
            EXPECT_EQ(picture.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
        EXPECT_EQ(form_.windowState(), Qt::WindowNoState);
        EXPECT_TRUE(form_.isVisible());
        EXPECT_TRUE(waitFor([&] { return windows_.viewable(formWindow); }));
    }
}

TEST_F(X11CopyScreen, UnderAWindowManagerTheWindowIsIconifiedNotWithdrawn)
{
    FakeWindowManager manager;
    if (!manager.running())
        GTEST_SKIP() << "Another window manager runs on this screen";
    const auto formWindow = static_cast<std::uint32_t>(form_.winId());
    bool shownDuringPause = true;
    bool withdrawnDuringPause = true;
    PauseRecorder pause([&] {
        shownDuringPause = windows_.viewable(formWindow);
        withdrawnDuringPause = !form_.isVisible();
    });
    copyScreen(true);
    EXPECT_EQ(manager.iconifyRequests(), 1);
    EXPECT_FALSE(shownDuringPause);
    EXPECT_FALSE(withdrawnDuringPause);
    EXPECT_EQ(windowPixelsIn(*form_.picture().bitmap(), form_), 0);
    EXPECT_EQ(form_.windowState(), Qt::WindowNoState);
    EXPECT_TRUE(waitFor([&] { return windows_.viewable(formWindow); }));
}

TEST_F(X11CopyScreen, SmallEightBitPictureGrowsAndKeepsItsFormat)
{
    // The palette holds every colour of the scene, so each grabbed pixel has its exact
    // entry; white is the fill colour that no pixel may keep.
    const std::vector<hexopal::PaletteEntry> palette{{255, 255, 255, 0}, {0, 0, 0, 0},   {255, 0, 255, 0},
                                                     {0, 0, 255, 0},     {0, 255, 0, 0}, {255, 0, 0, 0},
                                                     {0, 255, 255, 0}};
    Bitmap small = Bitmap::create(640, 480, PixelFormat::Bits8, palette).value();
    form_.picture().replace(std::move(small));
    PauseRecorder pause;
    copyScreen(true);
    const Bitmap& picture = *form_.picture().bitmap();
    ASSERT_EQ(picture.width(), 1024);
    ASSERT_EQ(picture.height(), 768);
    EXPECT_EQ(picture.format(), PixelFormat::Bits8);
    EXPECT_EQ(picture.palette(), palette);
    const Bitmap& grab = ScreenGrabber.GetCanvas();
    int different = 0;
    for (std::int32_t y = 0; y < 768; ++y)
        for (std::int32_t x = 0; x < 1024; ++x)
            different += picture.pixel(x, y) != grab.pixel(x, y);
    EXPECT_EQ(different, 0);
    EXPECT_EQ(picture.pixel(1023, 767), kBlue);
}

TEST(CopyScreen, WithoutAnXServerFailsAndLeavesEverythingAsItWas)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        GTEST_SKIP() << "On Wayland the grab needs no X server: it goes through the desktop portal";
    if (ScreenGrabber.Connected())
        GTEST_SKIP() << "The grabber already reads a screen";
    const ScopedEnv display("DISPLAY", kNoDisplay);
    const ScopedEnv wayland("WAYLAND_DISPLAY", "");
    TForm1 form;
    form.control<QCheckBox>("CheckBox_hide")->setChecked(true);
    const std::uint64_t revision = form.picture().revision();
    PauseRecorder pause;
    try {
        form.Button1Click();
        FAIL() << "Copy Screen succeeded without a screen";
    } catch (const HandlerError& error) {
        EXPECT_STREQ(error.what(), "Screen capture needs an X11 or a Wayland session");
    }
    EXPECT_EQ(form.picture().revision(), revision);
    EXPECT_EQ(form.picture().pixel(0, 0).value(), hexopal::kWhite);
    EXPECT_TRUE(pause.pauses.empty());
    EXPECT_FALSE(form.windowState() & Qt::WindowMinimized);
}

TEST(TestFor, EndsReadyWithTheCursorAndPictureUntouched)
{
    TForm1 form;
    form.statusText()->setText(QStringLiteral("something else"));
    const std::uint64_t revision = form.picture().revision();
    PauseRecorder pause;
    for (int i = 0; i < 3; ++i) {
        form.Button2Click();
        EXPECT_EQ(form.statusText()->text(), QStringLiteral("Ready"));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(form.picture().revision(), revision);
    EXPECT_TRUE(pause.pauses.empty());
}
