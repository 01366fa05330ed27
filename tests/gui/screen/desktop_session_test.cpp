// Copy Screen and the Screen menu inside real headless GNOME and KDE Plasma sessions with
// their own desktop portals, run by tests/desktop-run: suites Gnome* in the GNOME session,
// Kde* in the KDE one. A full-screen window paints a known pattern, so every pixel of a
// grab can be held against what the screen shows, without placing windows (neither
// desktop lets a program place its windows).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <optional>

#include "base/error_text.h"
#include "base/messages.h"
#include "screen/screen_grabber.h"
#include "screen/screen_portal.h"
#include "support/form_fixture.h"

using hexopal::Bitmap;

namespace {

// Why the tests of this desktop cannot run: empty inside its session on Wayland.
std::string sessionMissing(const char* desktop)
{
    if (qgetenv("HEXOPAL_DESKTOP_SESSION") != desktop)
        return std::string("Not inside the headless ") + desktop + " session: run under tests/desktop-run " + desktop;
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return "Runs on Qt's wayland platform, this is " + QGuiApplication::platformName().toStdString();
    return {};
}

// What the pattern shows at a screen point: each pixel its own colour within 256 x 256,
// and each such square its own blue.
hexopal::TColor patternAt(int x, int y)
{
    return hexopal::makeTColor(x & 255, y & 255, ((x >> 8) * 40 + (y >> 8) * 8 + 3) & 255);
}

// A full-screen window that paints the pattern.
class PatternWindow : public QWidget {
public:
    PatternWindow()
    {
        setWindowTitle(QStringLiteral("hexopal-pattern"));
        showFullScreen();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QImage picture(size(), QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const hexopal::TColor c = patternAt(x, y);
                picture.setPixel(x, y, qRgb(hexopal::redOf(c), hexopal::greenOf(c), hexopal::blueOf(c)));
            }
        QPainter(this).drawImage(0, 0, picture);
    }
};

// A grab kept as a PNG file in the temporary folder, for a failure's message to name.
std::string savedForTheLog(const Bitmap& grab)
{
    QImage picture(grab.width(), grab.height(), QImage::Format_RGB32);
    for (std::int32_t y = 0; y < grab.height(); ++y)
        for (std::int32_t x = 0; x < grab.width(); ++x) {
            const hexopal::TColor c = grab.pixel(x, y);
            picture.setPixel(x, y, qRgb(hexopal::redOf(c), hexopal::greenOf(c), hexopal::blueOf(c)));
        }
    const QString file = QDir::temp().filePath(QStringLiteral("hexopal-desktop-grab.png"));
    return picture.save(file) ? file.toStdString() : std::string("none (it could not be saved)");
}

// The smallest rectangle that holds every pixel of the grab that is not the pattern.
QRect differingArea(const Bitmap& grab)
{
    QRect area;
    for (std::int32_t y = 0; y < grab.height(); ++y)
        for (std::int32_t x = 0; x < grab.width(); ++x)
            if (grab.pixel(x, y) != patternAt(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

QDBusMessage call(const QString& service, const QString& path, const QString& interface, const QString& method,
                  const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
}

// The permission store's answer for screenshots of programs outside a sandbox (app id
// ""), as GNOME's question leaves it; none makes the desktop ask again.
void storeScreenshotAnswer(const char* answer)
{
    const QString store = QStringLiteral("org.freedesktop.impl.portal.PermissionStore");
    const QString path = QStringLiteral("/org/freedesktop/impl/portal/PermissionStore");
    if (answer == nullptr) {
        call(store, path, store, QStringLiteral("DeletePermission"),
             {QStringLiteral("screenshot"), QStringLiteral("screenshot"), QString()});
        return;
    }
    const QDBusMessage set = call(store, path, store, QStringLiteral("SetPermission"),
                                  {QStringLiteral("screenshot"), true, QStringLiteral("screenshot"), QString(),
                                   QStringList{QString::fromLatin1(answer)}});
    ASSERT_EQ(set.type(), QDBusMessage::ReplyMessage) << set.errorMessage().toStdString();
}

// Keys typed into GNOME through mutter's remote desktop interface, as a remote user's:
// the shell's own dialogs hear them, which no program's input reaches.
class MutterKeyboard {
public:
    MutterKeyboard()
    {
        const QDBusMessage made = call(kService, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), kService,
                                       QStringLiteral("CreateSession"));
        if (made.type() != QDBusMessage::ReplyMessage || made.arguments().isEmpty())
            return;
        session_ = made.arguments().constFirst().value<QDBusObjectPath>().path();
        started_ = call(kService, session_, kSession, QStringLiteral("Start")).type() == QDBusMessage::ReplyMessage;
    }
    ~MutterKeyboard()
    {
        if (started_)
            call(kService, session_, kSession, QStringLiteral("Stop"));
    }
    bool ready() const { return started_; }

    void type(std::initializer_list<uint> keysyms)
    {
        for (const uint keysym : keysyms)
            for (const bool pressed : {true, false})
                call(kService, session_, kSession, QStringLiteral("NotifyKeyboardKeysym"), {keysym, pressed});
    }

    static constexpr uint kTab = 0xff09;
    static constexpr uint kReturn = 0xff0d;
    static constexpr uint kEscape = 0xff1b;
    static constexpr uint kShift = 0xffe1;

private:
    const QString kService = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
    const QString kSession = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");
    QString session_;
    bool started_ = false;
};

} // namespace

// The pattern on the screen and the window in front of it.
class DesktopScene : public FormTest {
protected:
    void enter(const char* desktop)
    {
        if (const std::string why = sessionMissing(desktop); !why.empty())
            GTEST_SKIP() << why;
        FormTest::SetUp();
        ScreenGrabber.ReadWith(nullptr); // the grabber chooses its way afresh
        if (std::strcmp(desktop, "gnome") == 0)
            storeScreenshotAnswer("yes");
        pattern_ = std::make_unique<PatternWindow>();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pattern_.get()));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Until the desktop shows the pattern around the window.
        PortalScreen portal;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // GNOME starts in its overview, which shows windows as small pictures.
                if (std::strcmp(desktop, "gnome") == 0)
                    call(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                         QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                         {QStringLiteral("org.gnome.Shell"), QStringLiteral("OverviewActive"),
                          QVariant::fromValue(QDBusVariant(false))});
                if (!portal.grabDesktop(seen_).ok())
                    return false;
                const Bitmap& g = seen_.picture;
                return g.width() == 1280 && g.height() == 1024 && g.pixel(0, 0) == patternAt(0, 0)
                    && g.pixel(1279, 1023) == patternAt(1279, 1023)
                    && g.pixel(1279, 0) == patternAt(1279, 0)
                    // where GNOME shows its notices at the start, for a while
                    && g.pixel(640, 60) == patternAt(640, 60);
            },
            40000))
            << "the pattern never showed on the screen; the last grab is in "
            << (seen_.picture.empty() ? std::string("none") : savedForTheLog(seen_.picture));
        pointer_ = pointerArea();
    }
    void TearDown() override
    {
        ScreenGrabber.ReadWith(nullptr);
        pattern_.reset();
        if (form)
            FormTest::TearDown();
    }

    // Where the desktop draws the pointer into its pictures: a grab with the window
    // hidden differs from the pattern only there. Empty where the pointer is left out.
    QRect pointerArea()
    {
        form->hide();
        PortalScreen portal;
        QRect area;
        // Until the window has left the screen: what differs is then no larger than a pointer.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                DesktopShot shot;
                if (!portal.grabDesktop(shot).ok())
                    return false;
                area = differingArea(shot.picture);
                return area.width() <= 64 && area.height() <= 64;
            },
            10000));
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        EXPECT_LE(area.width(), 64);
        EXPECT_LE(area.height(), 64);
        return area;
    }

    // Runs a command of the window; what it said in message boxes.
    std::vector<QString> run(const std::function<void()>& command, bool hide)
    {
        form->ui.CheckBox_hide->setChecked(hide);
        std::vector<QString> said;
        for (const ShownMessage& m : collectMessages(command))
            said.push_back(m.text);
        return said;
    }

    QString status() const { return form->findChild<QStatusBar*>()->findChild<QLabel*>()->text(); }

    // Every pixel of the picture is the screen's, but in the window's area (when it was
    // in the grab) and where the desktop drew the pointer.
    void expectTheScreen(const Bitmap& picture, bool windowInIt)
    {
        QRect differs = differingArea(picture);
        if (windowInIt) {
            // The window's own pixels: one rectangle of about its size.
            const QSize size = form->frameGeometry().size();
            // (cut where the grab ends)
            EXPECT_GE(differs.width(), std::min(size.width() - 2, picture.width() - differs.x()))
                << "the window is not in the grab";
            EXPECT_GE(differs.height(), std::min(size.height() - 2, picture.height() - differs.y()));
            EXPECT_LE(differs.width(), size.width() + 80) << "more than the window differs from the screen";
            EXPECT_LE(differs.height(), size.height() + 80);
        } else if (!differs.isEmpty()) {
            EXPECT_TRUE(pointer_.contains(differs))
                << "the picture differs from the screen at " << differs.x() << "," << differs.y() << " size "
                << differs.width() << "x" << differs.height();
        }
        const bool pointerDrawn = !pointer_.isEmpty();
        EXPECT_EQ(pointerDrawn, PortalScreen::drawsPointer()) << "the desktop's pointer is not as Hexopal expects";
        EXPECT_EQ(status().contains(QLatin1String(hexopal::kStatusPointerInPicture)), pointerDrawn)
            << status().toStdString();
    }

    std::unique_ptr<PatternWindow> pattern_;
    DesktopShot seen_;
    QRect pointer_;
};

// Copy Screen, Hide on copy, the whole screen and its monitor, on either desktop.
class DesktopWindowTests : public DesktopScene, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { enter(GetParam()); }
};

TEST_P(DesktopWindowTests, CopyScreenHoldsTheScreenWithAndWithoutTheWindow)
{
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "Hide on copy" : "the window in the grab");
        bool shownDuringPause = !hide;
        onPause = [&] { shownDuringPause = form->isVisible(); };
        const std::vector<QString> said = run([&] { form->ui.Button1->click(); }, hide);
        ASSERT_TRUE(said.empty()) << said[0].toStdString();
        EXPECT_EQ(shownDuringPause, !hide);
        EXPECT_TRUE(form->isVisible());
        const Bitmap& picture = *form->picture().bitmap();
        ASSERT_EQ(picture.width(), 1024);
        expectTheScreen(picture, !hide);
    }
}

TEST_P(DesktopWindowTests, TheWholeScreenAndItsOneMonitor)
{
    const std::vector<QString> said = run([&] { form->ui.ActionCopyWholeScreen->trigger(); }, true);
    ASSERT_TRUE(said.empty()) << said[0].toStdString();
    const Bitmap whole = *form->picture().bitmap();
    ASSERT_EQ(whole.width(), 1280);
    ASSERT_EQ(whole.height(), 1024);
    expectTheScreen(whole, false);
    EXPECT_TRUE(status().startsWith(QStringLiteral("Copied 1280 x 1024 pixels of the screen at 0, 0.")))
        << status().toStdString();

    QMenu* monitors = form->ui.ActionCopyMonitor->menu();
    emit monitors->aboutToShow();
    ASSERT_EQ(monitors->actions().size(), 1);
    EXPECT_TRUE(monitors->actions()[0]->text().endsWith(QStringLiteral("(1280 x 1024 at 0, 0)")))
        << monitors->actions()[0]->text().toStdString();
    form->picture().replace(Bitmap::create(8, 8, hexopal::PixelFormat::Bits24).value());
    monitors->actions()[0]->trigger();
    ASSERT_EQ(form->picture().bitmap()->width(), 1280);
    expectTheScreen(*form->picture().bitmap(), false);
}

INSTANTIATE_TEST_SUITE_P(Gnome, DesktopWindowTests, ::testing::Values("gnome"));
INSTANTIATE_TEST_SUITE_P(Kde, DesktopWindowTests, ::testing::Values("kde"));

// GNOME asks once whether programs may take screenshots, and keeps the answer.
class GnomePermission : public DesktopScene {
protected:
    void SetUp() override
    {
        // GNOME keeps its notice at the start on screen until the user is active: a key
        // that does nothing is activity.
        if (keyboard_.ready())
            keyboard_.type({MutterKeyboard::kShift});
        enter("gnome");
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!keyboard_.ready())
            GTEST_SKIP() << "mutter's remote desktop interface does not answer";
        storeScreenshotAnswer(nullptr);
    }

    // Copy Screen with the window in view; while the request is pending, the status
    // line is read and the keys are typed, again and again until the grab ends (the
    // shell's dialog comes when it comes).
    std::vector<QString> copyScreenAnswering(std::initializer_list<uint> keys)
    {
        QTimer answer;
        answer.setInterval(700);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            statusWhileAsked_ = status();
            if (keys.size() > 0)
                keyboard_.type(keys);
        });
        onPause = [&] { answer.start(); };
        return run([&] { form->ui.Button1->click(); }, false);
    }

    MutterKeyboard keyboard_;
    QString statusWhileAsked_;
};

TEST_F(GnomePermission, AllowedOnceThenSilent)
{
    const QString before = status();
    const std::vector<QString> said = copyScreenAnswering({MutterKeyboard::kTab, MutterKeyboard::kReturn});
    ASSERT_TRUE(said.empty()) << said[0].toStdString();
    EXPECT_EQ(statusWhileAsked_, QLatin1String(hexopal::kStatusAskingDesktop));
    EXPECT_EQ(status(), before) << "the status line did not come back";
    expectTheScreen(*form->picture().bitmap(), true);

    // Later grabs ask nothing: no key is typed, and the grab comes at once.
    QElapsedTimer took;
    took.start();
    EXPECT_TRUE(copyScreenAnswering({}).empty());
    EXPECT_LT(took.elapsed(), 10000);
}

TEST_F(GnomePermission, DeniedOnceThenEveryGrabSaysHowToAllowAgain)
{
    std::vector<QString> said = copyScreenAnswering({MutterKeyboard::kEscape});
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].toStdString(), std::string(hexopal::kScreenshotDenied) + ".");
    // The next press is refused at once, with the same way out.
    said = copyScreenAnswering({});
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].toStdString(), std::string(hexopal::kScreenshotDenied) + ".");
}

TEST_F(GnomePermission, AnUnansweredQuestionEndsWithinThePortalsOwnLimit)
{
    QElapsedTimer took;
    took.start();
    const std::vector<QString> said = copyScreenAnswering({});
    const qint64 elapsed = took.elapsed();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].toStdString(), hexopal::formatMessage(hexopal::kPortalUnanswered, "30") + ".");
    EXPECT_LT(elapsed, 32000);
    EXPECT_EQ(statusWhileAsked_, QLatin1String(hexopal::kStatusAskingDesktop));
    // The shell's dialog may still be open: closed for the next test.
    keyboard_.type({MutterKeyboard::kEscape});
}

// KDE Plasma's portal saves into ~/Pictures and answers "cancelled" without it.
class KdePictures : public DesktopScene {
protected:
    void SetUp() override { enter("kde"); }
};

TEST_F(KdePictures, WithoutTheFolderTheMessageSaysSoNotThatTheUserCancelled)
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    ASSERT_TRUE(QDir().rename(pictures, pictures + QStringLiteral(".away")));
    const QString before = status();
    const std::vector<QString> said = run([&] { form->ui.Button1->click(); }, true);
    QDir().rename(pictures + QStringLiteral(".away"), pictures);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].toStdString(),
              hexopal::formatMessage(hexopal::kScreenshotNoPictures, QFile::encodeName(pictures).toStdString()) + ".");
    EXPECT_NE(status(), QLatin1String(hexopal::kScreenshotCancelled));
    EXPECT_EQ(status(), before);
}
