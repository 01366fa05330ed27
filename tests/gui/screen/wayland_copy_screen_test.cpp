// Copy Screen and the clipboard inside a real headless Wayland session (sway with the
// desktop portal), run by tests/wayland-run: natively on Wayland (suites Wayland*)
// and as an X client of XWayland (suites XWayland*). Both grab through the portal.
#include <gtest/gtest.h>

#include <optional>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include "screen/screen_grabber.h"
#include "screen/screen_portal.h"
#include "support/form_fixture.h"
#include "support/portal_fake.h"
#include "support/wayland_session.h"
#include "window/pause.h"

using hexopal::Bitmap;

namespace {

constexpr hexopal::TColor kBlue = hexopal::makeTColor(0, 0, 255);
// A window over the bottom-right corner of the grab area, partly outside it; the form
// from (60, 60) on (an X window may stay larger than asked for).
const QRect kProbePlace(1000, 740, 100, 100);
const QRect kFormPlace(60, 60, 600, 400);
const QString kFormTitle = QStringLiteral("hexopal-test-form");

// The wlroots portal writes every screenshot to this file.
constexpr const char* kWlrootsFile = "/tmp/out.png";

} // namespace

class CopyScreenInSession : public FormTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        if (const std::string why = waylandSessionMissing(GetParam()); !why.empty())
            GTEST_SKIP() << why;
        FormTest::SetUp();
        ScreenGrabber.ReadWith(nullptr); // the grabber chooses its way afresh
        probe_ = std::make_unique<ColourWindow>(QStringLiteral("hexopal-probe"), kBlue, kProbePlace);
        ASSERT_TRUE(probe_->placed());
        form->setWindowTitle(kFormTitle);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(placeWindow(kFormTitle, kFormPlace));
        // An X window may keep a larger size than asked for: the probe stays on top. The
        // form's own activation may come late and raise it again, so focus the probe anew
        // until the screen shows it.
        const auto raiseProbe = [] { return swaymsg({QStringLiteral("[title=\"^hexopal-probe$\"] focus")}); };
        ASSERT_TRUE(raiseProbe());
        Bitmap screen = Bitmap::create(1024, 768, hexopal::PixelFormat::Bits24).value();
        ASSERT_TRUE(grabUntil(screen, [&](const Bitmap& g) {
            if (g.pixel(1023, 767) != kBlue)
                raiseProbe();
            return g.pixel(1023, 767) == kBlue && g.pixel(0, 0) == kSessionBackground
                && pixelsOtherThanBackground(g, kFormPlace) > kFormPlace.width() * kFormPlace.height() / 2;
        })) << "the scene never showed on the screen";
    }
    void TearDown() override
    {
        ScreenGrabber.ReadWith(nullptr);
        FormTest::TearDown();
    }

    // Copy Screen; whether it ended without a message.
    bool copyScreen(bool hide)
    {
        form->ui.CheckBox_hide->setChecked(hide);
        const auto shown = collectMessages([&] { form->ui.Button1->click(); });
        for (const ShownMessage& m : shown)
            ADD_FAILURE() << "Copy Screen said: " << m.text.toStdString();
        return shown.empty();
    }

    void expectTheScene(const Bitmap& picture)
    {
        const struct {
            int x, y;
            hexopal::TColor colour;
        } probes[] = {{0, 0, kSessionBackground},
                      {1023, 767, kBlue},
                      {1000, 740, kBlue},
                      {1023, 30, kSessionBackground},
                      {30, 700, kSessionBackground}};
        for (const auto& p : probes)
            EXPECT_EQ(picture.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    }

    std::unique_ptr<ColourWindow> probe_;
};

TEST_P(CopyScreenInSession, ThePictureHoldsTheScreenThroughThePortal)
{
    EXPECT_TRUE(copyScreen(false));
    EXPECT_NE(dynamic_cast<PortalScreen*>(ScreenGrabber.Screen()), nullptr);
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(1300)});
    const Bitmap& picture = *form->picture().bitmap();
    expectTheScene(picture);
    // Not hidden, the window itself is in the grab.
    EXPECT_GT(pixelsOtherThanBackground(picture, kFormPlace), kFormPlace.width() * kFormPlace.height() / 2);
    EXPECT_FALSE(QFile::exists(kWlrootsFile)) << "the portal's file was left behind";
    // A pick reads the grab.
    pressImage(1023, 767);
    EXPECT_EQ(form->ui.Edit_color->text(), QStringLiteral("16711680"));
}

TEST_P(CopyScreenInSession, HideOnCopyKeepsTheWindowOutOfTheGrabAndBringsItBack)
{
    bool shownDuringPause = true;
    onPause = [&] { shownDuringPause = form->isVisible(); };
    EXPECT_TRUE(copyScreen(true));
    EXPECT_FALSE(shownDuringPause);
    const Bitmap& picture = *form->picture().bitmap();
    EXPECT_EQ(pixelsOtherThanBackground(picture, kFormPlace), 0) << "the window is in the grab";
    expectTheScene(picture);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowState(), Qt::WindowNoState);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
}

// The Screen menu through the portal: the whole output beyond the 1024 x 768 corner,
// pixel for pixel as grim sees it, and the output as a monitor of its own.
TEST_P(CopyScreenInSession, TheWholeScreenAndItsMonitorAsGrimSeesThem)
{
    form->ui.CheckBox_hide->setChecked(true);
    const auto shown = collectMessages([&] { form->ui.ActionCopyWholeScreen->trigger(); });
    ASSERT_TRUE(shown.empty()) << shown[0].text.toStdString();
    const Bitmap whole = *form->picture().bitmap();
    EXPECT_EQ(form->picture().screenOrigin(), (hexopal::Point{0, 0}));
    expectTheScene(whole);
    // The probe reaches past the corner that Copy Screen takes; the output past the probe.
    EXPECT_EQ(whole.pixel(1050, 800), kBlue);
    EXPECT_EQ(whole.pixel(whole.width() - 1, 0), kSessionBackground);

    // grim, with the window out of the way as it was for the grab.
    ASSERT_TRUE(hideFromScreen(form.get())) << "sway still shows the window";
    const Bitmap seen = grimScreenshot();
    ASSERT_EQ(whole.width(), seen.width());
    ASSERT_EQ(whole.height(), seen.height());
    int differ = 0;
    for (std::int32_t y = 0; y < whole.height(); ++y)
        for (std::int32_t x = 0; x < whole.width(); ++x)
            differ += whole.pixel(x, y) != seen.pixel(x, y);
    EXPECT_EQ(differ, 0);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    // The one output, listed and copied as a monitor.
    QMenu* monitors = form->ui.ActionCopyMonitor->menu();
    emit monitors->aboutToShow();
    ASSERT_EQ(monitors->actions().size(), 1);
    EXPECT_TRUE(monitors->actions()[0]->text().endsWith(
        QStringLiteral("(%1 x %2 at 0, 0)").arg(whole.width()).arg(whole.height())))
        << monitors->actions()[0]->text().toStdString();
    monitors->actions()[0]->trigger();
    EXPECT_EQ(form->picture().bitmap()->width(), whole.width());
    EXPECT_EQ(form->picture().bitmap()->pixel(1050, 800), kBlue);
}

INSTANTIATE_TEST_SUITE_P(Wayland, CopyScreenInSession, ::testing::Values("wayland"));
INSTANTIATE_TEST_SUITE_P(XWayland, CopyScreenInSession, ::testing::Values("xcb"));

TEST(WaylandSmallOutput, WhatTheScreenDoesNotHaveIsBlack)
{
    if (const std::string why = waylandSessionMissing("wayland"); !why.empty())
        GTEST_SKIP() << why;
    ASSERT_TRUE(swaymsg({QStringLiteral("output HEADLESS-1 resolution 800x600")}));
    Bitmap grab = Bitmap::create(1024, 768, hexopal::PixelFormat::Bits24).value();
    const bool small = grabUntil(
        grab, [](const Bitmap& g) { return g.pixel(799, 599) == kSessionBackground && g.pixel(800, 0) == 0; });
    swaymsg({QStringLiteral("output HEADLESS-1 resolution 1280x1024")});
    ASSERT_TRUE(small) << "the output never became 800x600";
    for (const auto& [x, y] : {std::pair{0, 0}, {400, 300}, {799, 599}})
        EXPECT_EQ(grab.pixel(x, y), kSessionBackground) << x << "," << y;
    for (const auto& [x, y] : {std::pair{800, 0}, {0, 600}, {800, 599}, {1023, 767}, {1023, 0}, {0, 767}})
        EXPECT_EQ(grab.pixel(x, y), 0) << x << "," << y;
}

// Another program reads exactly the bytes of each copy button. The compositor lets a
// client set the selection only after it has had an input event: one key press first.
class WaylandClipboard : public FormTest {
protected:
    void SetUp() override
    {
        if (const std::string why = waylandSessionMissing("wayland"); !why.empty())
            GTEST_SKIP() << why;
        for (const char* tool : {"wtype", "wl-paste"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed (package "
                             << (tool[0] == 'w' && tool[1] == 't' ? "wtype" : "wl-clipboard") << ")";
        FormTest::SetUp();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == form->windowHandle(); }, 5000));
    }

    static QByteArray pasted()
    {
        QProcess paste;
        paste.start(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")});
        // Hexopal serves the text: keep its event loop running while wl-paste asks.
        EXPECT_TRUE(QTest::qWaitFor([&] { return paste.state() == QProcess::NotRunning; }, 10000));
        return paste.readAllStandardOutput();
    }

    // Right after a copy, wl-paste may still be handed the previous copy's offer, which
    // Qt withdraws unserved once the compositor takes the new one (wl-paste then reads
    // nothing): read again until the compositor offers the new copy, or give up.
    static QByteArray pastedOnceOffered(const QByteArray& expected)
    {
        QByteArray got;
        static_cast<void>(QTest::qWaitFor([&] { return (got = pasted()) == expected; }, 5000));
        return got;
    }
};

TEST_F(WaylandClipboard, WlPasteReadsEveryCopyExactly)
{
    int keys = 0;
    struct KeyCounter : QObject {
        int* keys;
        bool eventFilter(QObject*, QEvent* e) override
        {
            *keys += e->type() == QEvent::KeyRelease;
            return false;
        }
    } counter;
    counter.keys = &keys;
    qApp->installEventFilter(&counter);
    // The virtual keyboard waits before its key, so that the window has bound the
    // keyboard the compositor offers with it and so hears the key.
    QProcess wtype;
    wtype.start(QStringLiteral("wtype"),
                {QStringLiteral("-s"), QStringLiteral("300"), QStringLiteral("-k"), QStringLiteral("Shift_L")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return keys > 0; }, 5000)) << "the key never reached the window";
    qApp->removeEventFilter(&counter);

    pressImage(10, 20);
    const struct {
        QPushButton* button;
        QByteArray bytes;
    } copies[] = {
        {form->ui.BitBtn11, " int cx=10,cy=20;\n TColor color=(TColor)16777215;\n"},
        {form->ui.BitBtn1, "16777215"},
        {form->ui.BitBtn13, "TColor color=(TColor)0;\nint x=,y=;"},
        {form->ui.BitBtn5, "255"},
    };
    for (const auto& copy : copies) {
        copy.button->click();
        EXPECT_EQ(pastedOnceOffered(copy.bytes), copy.bytes) << copy.button->objectName().toStdString();
    }
}

// A portal that never answers, on a private bus, and wtype to type into the session.
class WaylandPortalWait : public testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string why = waylandSessionMissing("wayland"); !why.empty())
            GTEST_SKIP() << why;
        if (QStandardPaths::findExecutable(QStringLiteral("wtype")).isEmpty())
            GTEST_SKIP() << "wtype is not installed (package wtype)";
        if (!bus.missing().isEmpty())
            GTEST_SKIP() << bus.missing().toStdString();
        portal.emplace(bus, FakePortal::Answer::never());
        client = bus.connect(QStringLiteral("client")).name();
    }
    void TearDown() override
    {
        if (!client.isEmpty())
            QDBusConnection::disconnectFromBus(client);
    }

    PrivateBus bus;
    std::optional<FakePortal> portal;
    QString client;
};

// While the portal thinks, typing reaches no handler: it waits until the grab is over.
TEST_F(WaylandPortalWait, InputWaitsUntilTheAnswer)
{

    QLineEdit edit;
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == edit.windowHandle(); }, 5000));
    // The keys wait in the queue while the window is blocked; one whose release is read
    // past the repeat delay would type twice. Keyboards made from here on do not repeat.
    ASSERT_TRUE(swaymsg({QStringLiteral("input type:keyboard repeat_rate 0")}));
    QProcess wtype;
    wtype.start(QStringLiteral("wtype"), {QStringLiteral("-s"), QStringLiteral("300"), QStringLiteral("abc")});
    ASSERT_TRUE(wtype.waitForStarted());

    Bitmap buffer = Bitmap::create(1024, 768, hexopal::PixelFormat::Bits24).value();
    PortalScreen screen(client, std::chrono::milliseconds(1500));
    EXPECT_FALSE(screen.grab(buffer).ok());
    EXPECT_TRUE(wtype.waitForFinished(0) || wtype.state() == QProcess::NotRunning) << "the typing was not over";
    EXPECT_EQ(edit.text(), QString()) << "a key reached the window during the wait";
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit.text() == QStringLiteral("abc"); }, 5000))
        << edit.text().toStdString();
}

// A press of Copy Screen while the portal is asked waits in the queue; it must not send
// a second request once the first has ended (on a desktop whose question is still open,
// that would cost another wait).
TEST_F(WaylandPortalWait, APressDuringTheWaitSendsNoSecondRequest)
{
    const PauseFunction previousPause = setPauseFunction([](std::chrono::milliseconds) {});
    {
        TForm1 form;
        ScreenGrabber.ReadWith(std::make_unique<PortalScreen>(client, std::chrono::milliseconds(1500)));
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == form.windowHandle(); }, 5000));
        form.ui.Button1->setFocus();
        ASSERT_TRUE(swaymsg({QStringLiteral("input type:keyboard repeat_rate 0")}));
        // The space bar presses the focused button: typed once the request is out.
        QProcess wtype;
        bool started = false;
        bool typedDuringTheWait = false;
        QTimer typer;
        QObject::connect(&typer, &QTimer::timeout, [&] {
            if (portal->requests() == 1 && !started) {
                started = true;
                wtype.start(QStringLiteral("wtype"), {QStringLiteral("-k"), QStringLiteral("space")});
            }
            typedDuringTheWait = typedDuringTheWait || (started && wtype.state() == QProcess::NotRunning);
        });
        typer.start(20);
        const auto shown = collectMessages([&] { form.ui.Button1->click(); });
        typer.stop();
        ASSERT_TRUE(typedDuringTheWait) << "the key was not typed while the portal was asked";
        EXPECT_EQ(shown.size(), 1u);
        // Whatever input is still queued runs now: it shows no second message and sends nothing.
        EXPECT_TRUE(collectMessages([] { QCoreApplication::processEvents(); }).empty());
        EXPECT_EQ(portal->requests(), 1) << "the press made during the wait sent another request";
        ScreenGrabber.ReadWith(nullptr);
    }
    setPauseFunction(previousPause);
}
