// The screen grabber: its buffer, its life before and after the application object,
// and grabs from a real X server (Xvfb).
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <vector>

#include "screen/screen_grabber.h"
#include "screen/screen_image.h"
#include "screen/screen_open.h"
#include "screen/screen_portal.h"
#include "screen/screen_x11.h"
#include "support/scoped_env.h"
#include "support/screen_colour_windows.h"
#include "support/screen_test_scene.h"

using hexopal::Rect;
using hexopal::TColor;

TEST(QelScreen, BufferIsReadyBeforeAnyGrab)
{
    const QelScreen grabber;
    const hexopal::Bitmap& canvas = grabber.GetCanvas();
    EXPECT_EQ(canvas.width(), 1024);
    EXPECT_EQ(canvas.height(), 768);
    EXPECT_EQ(canvas.format(), hexopal::PixelFormat::Bits24);
    EXPECT_FALSE(grabber.Connected()); // building it does not reach the screen
}

TEST(QelScreen, NoXServerFailsClearlyAndKeepsTheBuffer)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        GTEST_SKIP() << "On Wayland the grab needs no X server: it goes through the desktop portal";
    const ScopedEnv display("DISPLAY", kNoDisplay);
    const ScopedEnv wayland("WAYLAND_DISPLAY", "");
    QelScreen grabber;
    const std::uint8_t* before = grabber.GetCanvas().bytes().data();
    const hexopal::Status status = grabber.Grab();
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().message, "Screen capture needs an X11 or a Wayland session");
    EXPECT_EQ(grabber.GetCanvas().bytes().data(), before);
    EXPECT_FALSE(grabber.Connected());
}

class X11ScreenGrab : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::string why; !sceneFits(windows_, &why))
            GTEST_SKIP() << why;
        corners_ = putGrabScene(windows_);
    }

    ColourWindows windows_;
    std::vector<std::uint32_t> corners_;
};

TEST_F(X11ScreenGrab, BufferHoldsTheTopLeftOfTheScreen)
{
    QelScreen grabber;
    ASSERT_TRUE(grabber.Grab().ok());
    const hexopal::Bitmap& buffer = grabber.GetCanvas();
    for (const Probe& p : kCorners)
        EXPECT_EQ(buffer.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    // Everything else is the background: nothing shifted in from past the edges.
    for (const Probe& p :
         {Probe{1, 0, kMagenta}, Probe{1022, 767, kMagenta}, Probe{1023, 766, kMagenta}, Probe{512, 384, kMagenta}})
        EXPECT_EQ(buffer.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(X11ScreenGrab, TwoGrabsReuseOneBufferAndTheSecondOverwritesIt)
{
    QelScreen grabber;
    const std::uint8_t* data = grabber.GetCanvas().bytes().data();
    ASSERT_TRUE(grabber.Grab().ok());
    EXPECT_EQ(grabber.GetCanvas().pixel(0, 0), kRed);
    windows_.recolour(corners_[0], kGreen);
    windows_.recolour(corners_[1], kYellow);
    ASSERT_TRUE(grabber.Grab().ok());
    EXPECT_EQ(grabber.GetCanvas().bytes().data(), data);
    EXPECT_EQ(grabber.GetCanvas().pixel(0, 0), kGreen);
    EXPECT_EQ(grabber.GetCanvas().pixel(1023, 767), kYellow);
}

TEST_F(X11ScreenGrab, OnWaylandThePortalTakesTheGrabEvenWithAnXServerAround)
{
    // An X server in a Wayland session is XWayland: its root does not show the desktop.
    const auto onWayland = openScreen("wayland");
    ASSERT_TRUE(onWayland.ok());
    EXPECT_NE(dynamic_cast<PortalScreen*>(onWayland->get()), nullptr);
    const auto onX11 = openScreen("xcb");
    ASSERT_TRUE(onX11.ok());
    EXPECT_NE(dynamic_cast<X11Screen*>(onX11->get()), nullptr);
}

// Run by its own Xvfb with an 800x600 screen.
class X11SmallScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!windows_.connected())
            GTEST_SKIP() << "No X server: run under Xvfb";
        const ColourWindows::Size size = windows_.screenSize();
        if (size.width != 800 || size.height != 600)
            GTEST_SKIP() << "Needs an 800x600 screen, this one is " << size.width << "x" << size.height;
        windows_.put(Rect{0, 0, 800, 600}, kMagenta);
        windows_.put(Rect{0, 0, 1, 1}, kRed);
        windows_.put(Rect{799, 599, 800, 600}, kBlue);
    }

    ColourWindows windows_;
};

TEST_F(X11SmallScreen, OutsideTheScreenIsBlack)
{
    QelScreen grabber;
    ASSERT_TRUE(grabber.Grab().ok());
    const hexopal::Bitmap& buffer = grabber.GetCanvas();
    const Probe probes[] = {{0, 0, kRed},   {799, 599, kBlue}, {400, 300, kMagenta}, {800, 0, 0},  {0, 600, 0},
                            {1023, 767, 0}, {1023, 0, 0},      {0, 767, 0},          {800, 599, 0}};
    for (const Probe& p : probes)
        EXPECT_EQ(buffer.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}
