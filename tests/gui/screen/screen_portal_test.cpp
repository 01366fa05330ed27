// The grab through the desktop portal against a portal of the test's own on a private
// bus: every way a request ends, what the buffer holds and which files stay.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cstring>

#include "base/error_text.h"
#include "base/messages.h"
#include "screen/screen_grabber.h"
#include "screen/screen_portal.h"
#include "screen/screenshot_file.h"
#include "support/form_fixture.h"
#include "support/portal_fake.h"
#include "support/scoped_env.h"

using hexopal::Bitmap;
using hexopal::TColor;

namespace {

// None of writeScreen's colours, nor the black beyond a small screen, equals this one, so a single
// pixel touched by a failed grab shows up in allPixels.
constexpr TColor kKept = hexopal::makeTColor(12, 34, 56); // the buffer before a grab
// For requests that get no answer: long enough for the event loop to turn many times, short enough
// to wait out in a test. PortalCopyScreen uses it for its answered requests too.
constexpr std::chrono::milliseconds kQuickLimit{400};

// A screen picture: one colour, the grab corners marked, a mark just past them.
void writeScreen(const QString& path, int width, int height)
{
    // The background is magenta, and the marks are red at the first pixel, blue at the last pixel
    // of a 1024 x 768 grab, green one column past its top right and yellow at the picture's own
    // last pixel.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 255));
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    // Smaller pictures have no pixel at (1023, 767), and one exactly 1024 wide has no column 1024,
    // so each mark is set only where it lies inside the picture.
    if (width > 1023 && height > 767) {
        picture.setPixel(1023, 767, qRgb(0, 0, 255));
        if (width > 1024)
            picture.setPixel(1024, 0, qRgb(0, 255, 0));
    }
    // Set last on purpose of the expected values: in a 1024 x 768 picture this is the same pixel
    // as the blue mark, and yellow wins there.
    picture.setPixel(width - 1, height - 1, qRgb(255, 255, 0));
    // A failed assertion returns from this helper alone; the calling test is marked as failed but
    // runs on.
    ASSERT_TRUE(picture.save(path, "PNG"));
}

// Replaces the file's content. The file is closed when the function returns, so a portal that
// calls this before it answers names a complete file.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Stops at the first pixel that differs; a bitmap without pixels counts as filled.
bool allPixels(const Bitmap& b, TColor colour)
{
    for (std::int32_t y = 0; y < b.height(); ++y)
        for (std::int32_t x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) != colour)
                return false;
    return true;
}

} // namespace

// Gives each test a private bus, a client connection on it, a home of its own and a buffer filled
// with kKept. The grabs run in the test's own thread through grab(), while a FakePortal put on the
// same bus plays the desktop.
class PortalGrab : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!bus_.missing().isEmpty())
            GTEST_SKIP() << bus_.missing().toStdString();
        client_ = std::make_unique<QDBusConnection>(bus_.connect(QStringLiteral("client")));
        ASSERT_TRUE(client_->isConnected());
        // The folder has to exist for a cancel to be reported as a plain cancel;
        // ACancelNamesAMissingPicturesFolder takes it away again to get the other message.
        ASSERT_TRUE(QDir(home_.path()).mkdir(QStringLiteral("Pictures")));
        buffer_.fill({0, 0, 1024, 768}, kKept);
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, and then no connection was made.
        if (client_)
            QDBusConnection::disconnectFromBus(client_->name());
    }

    // Each call builds a new PortalScreen and drops it on return, so two grabs in one test share
    // nothing but the bus connection, the environment and buffer_. The default limit is generous
    // because the portals used with it do answer or are missing altogether.
    hexopal::Status grab(std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        PortalScreen screen(client_->name(), limit);
        return screen.grab(buffer_);
    }
    QString file(const char* name) const { return folder_.filePath(QLatin1String(name)); }
    // The portal names its file by URI, while the messages name it by path, so tests take uri()
    // for the answer and file() for the expected text.
    QString uri(const char* name) const { return QUrl::fromLocalFile(file(name)).toString(); }

    PrivateBus bus_;
    // Stays null until SetUp has got past the check for a usable bus.
    std::unique_ptr<QDBusConnection> client_;
    // A home with a Pictures folder and no folders of its own named elsewhere.
    QTemporaryDir home_;
    // The initialiser reads home_, so home_ must stay declared above both environment members.
    // Both variables point at the same folder, which makes user-dirs.dirs directly inside home_
    // the folder list in force.
    ScopedEnv homeEnv_{"HOME", home_.path().toLocal8Bit().constData()};
    ScopedEnv configEnv_{"XDG_CONFIG_HOME", home_.path().toLocal8Bit().constData()};
    QTemporaryDir folder_;
    Bitmap buffer_ = Bitmap::create(1024, 768, hexopal::PixelFormat::Bits24).value();
};

// Walks through the ways a request can fail in the order it would meet them: no service, no
// method, a response code, no usable URI, then a file that cannot be read or decoded.
TEST_F(PortalGrab, EveryFailureNamesItsReasonAndLeavesTheBuffer)
{
    // The paths are locals of the test because the lambdas below capture them by reference and run
    // later, when the fake portal answers.
    const QString notPng = file("notes.png");
    const QString damaged = file("damaged.png");
    const QString cutShort = file("short.png");
    const std::string missingName = file("none.png").toStdString();
    struct Case {
        const char* name;
        bool portal;
        FakePortal::Answer answer;
        std::string message;
    };
    // Code 1 is a cancel, while 2 and 3 both count as refusals. The first row's empty answer is
    // not used, since no portal is made for it.
    const Case cases[] = {
        {"no portal on the bus", false, {}, hexopal::kNoPortal},
        {"a portal without Screenshot", true, FakePortal::Answer::noScreenshot(), hexopal::kNoScreenshotPortal},
        {"cancelled by the user or the desktop", true, FakePortal::Answer::withCode(1), hexopal::kScreenshotCancelled},
        {"refused", true, FakePortal::Answer::withCode(2), hexopal::kScreenshotRefused},
        {"another refusal", true, FakePortal::Answer::withCode(3), hexopal::kScreenshotRefused},
        {"no uri", true, FakePortal::Answer::withCode(0), hexopal::kNoScreenshotFile},
        {"a uri that is no file", true, FakePortal::Answer::file("https://example.org/out.png"),
         hexopal::kNoScreenshotFile},
        {"a file that is not there", true, FakePortal::Answer::file(uri("none.png")),
         hexopal::formatMessage(hexopal::kScreenshotUnreadable, missingName)},
        {"a file that is not a PNG", true,
         FakePortal::Answer::file(uri("notes.png"), [&] { writeBytes(notPng, "plain text\n"); }),
         hexopal::formatMessage(hexopal::kScreenshotNotPng, notPng.toStdString())},
        {"a damaged PNG", true,
         FakePortal::Answer::file(uri("damaged.png"),
                                  [&] { writeBytes(damaged, QByteArray("\x89PNG\r\n\x1a\n", 8) + "broken"); }),
         hexopal::formatMessage(hexopal::kScreenshotNotPng, damaged.toStdString())},
        {"a PNG cut short", true,
         FakePortal::Answer::file(uri("short.png"),
                                  [&] {
                                      // A valid PNG is written first and then halved, so its
                                      // signature and header are intact and the fault shows only
                                      // once the pixel data runs out.
                                      writeScreen(cutShort, 1280, 1024);
                                      QFile file(cutShort);
                                      // ReadWrite keeps the content; opening with WriteOnly would
                                      // empty the file and leave nothing to halve.
                                      file.open(QIODevice::ReadWrite);
                                      file.resize(file.size() / 2);
                                  }),
         hexopal::formatMessage(hexopal::kScreenshotNotPng, cutShort.toStdString())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that one case's portal is destroyed before the next case
        // makes its own on the same bus.
        std::unique_ptr<FakePortal> portal;
        if (c.portal)
            portal = std::make_unique<FakePortal>(bus_, c.answer);
        const hexopal::Status status = grab();
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().message, c.message);
        // The buffer is not refilled between cases, so a pixel written by one failure would fail
        // this check in the later cases as well.
        EXPECT_TRUE(allPixels(buffer_, kKept));
    }
    // The files the portal wrote for these requests are gone.
    EXPECT_FALSE(QFile::exists(notPng));
    EXPECT_FALSE(QFile::exists(damaged));
    EXPECT_FALSE(QFile::exists(cutShort));
}

// "Cancelled" is all a portal says, also when it could not save the picture (KDE Plasma's
// without a Pictures folder): that cause is named, and the user is not blamed.
TEST_F(PortalGrab, ACancelNamesAMissingPicturesFolder)
{
    // One portal gives the same answer, code 1, to all three grabs; what changes between them is
    // which folders exist and which one is configured.
    FakePortal portal(bus_, FakePortal::Answer::withCode(1));
    const QString pictures = home_.filePath(QStringLiteral("Pictures"));
    ASSERT_TRUE(QDir(pictures).removeRecursively());
    hexopal::Status status = grab();
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().message, hexopal::formatMessage(hexopal::kScreenshotNoPictures, pictures.toStdString()));
    // The kind matters besides the text: a Cancelled error is what the form turns into a quiet
    // status line, as ACancelIsNotedInTheStatusLineOnly checks.
    EXPECT_NE(status.error().kind, hexopal::ErrorKind::Cancelled);
    // A Pictures folder named in the user's folder list is the one looked for.
    const QString chosen = home_.filePath(QStringLiteral("Bilder"));
    QFile dirs(home_.filePath(QStringLiteral("user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    // Closing writes out the buffered line; without it the grab could read an empty list and look
    // for Pictures instead.
    dirs.close();
    status = grab();
    EXPECT_EQ(status.error().message, hexopal::formatMessage(hexopal::kScreenshotNoPictures, chosen.toStdString()));
    // Pictures is still missing here, so getting the plain cancel back shows that the configured
    // folder alone decides.
    ASSERT_TRUE(QDir(home_.path()).mkdir(QStringLiteral("Bilder")));
    status = grab();
    EXPECT_EQ(status.error().message, hexopal::kScreenshotCancelled);
    EXPECT_EQ(status.error().kind, hexopal::ErrorKind::Cancelled);
}

// Two grabs run against one portal, and the options and path checked afterwards are those of the
// second request.
TEST_F(PortalGrab, TheRequestIsNotInteractiveAndAnsweredOnItsOwnPath)
{
    FakePortal portal(bus_,
                      FakePortal::Answer::file(uri("out.png"), [&] { writeScreen(file("out.png"), 1280, 1024); }));
    ASSERT_TRUE(grab().ok());
    ASSERT_TRUE(grab().ok());
    EXPECT_EQ(portal.requests(), 2);
    EXPECT_EQ(portal.lastOptions().value("interactive"), QVariant(false));
    const QString token = portal.lastOptions().value("handle_token").toString();
    // With an empty token the next check would accept any path that ends in a slash.
    EXPECT_FALSE(token.isEmpty());
    // The token is the last element of the request's path: a token "abc" needs a path ending in
    // "/abc".
    EXPECT_TRUE(portal.lastRequestPath().endsWith(QLatin1Char('/') + token));
}

// Covers a screen larger than the grab, one smaller and one of exactly its size. The probe colours
// are TColor values with red in the lowest byte, so 0x0000FF is red, 0xFF0000 blue and 0x00FFFF
// yellow.
TEST_F(PortalGrab, TakesTheTopLeftOfTheScreenAndBlackBeyondASmallOne)
{
    const struct {
        int width, height;
        // Each probe is x, y and the expected colour. At 1280 x 1024, (1023, 0) must be magenta: a
        // grab shifted by one column would show the green mark from (1024, 0). At 800 x 600, (799,
        // 599) is the last screen pixel, and (800, 0) and (0, 600) are the first black ones beside
        // and below it.
        std::vector<std::tuple<int, int, TColor>> probes;
    } screens[] = {
        {1280, 1024, {{0, 0, 0x0000FF}, {1023, 767, 0xFF0000}, {1022, 767, 0xFF00FF}, {1023, 0, 0xFF00FF}}},
        {800,
         600,
         {{0, 0, 0x0000FF}, {799, 599, 0x00FFFF}, {400, 300, 0xFF00FF}, {800, 0, 0}, {0, 600, 0}, {1023, 767, 0}}},
        {1024, 768, {{0, 0, 0x0000FF}, {1023, 767, 0x00FFFF}, {1023, 766, 0xFF00FF}}},
    };
    // The buffer carries over from one size to the next. After the 1280 x 1024 pass it holds
    // magenta at (800, 0), so the black expected there in the second pass must have been written
    // by the grab.
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        const QString out = file("out.png");
        FakePortal portal(bus_, FakePortal::Answer::file(uri("out.png"), [&] { writeScreen(out, s.width, s.height); }));
        ASSERT_TRUE(grab().ok());
        for (const auto& [x, y, colour] : s.probes)
            EXPECT_EQ(buffer_.pixel(x, y), colour) << x << "," << y;
        EXPECT_FALSE(QFile::exists(out)) << "the portal's file was left behind";
    }
}

// Both halves end in a successful grab, so what is tested is purely which files the clean-up
// leaves alone.
TEST_F(PortalGrab, OnlyAFileWrittenForTheRequestIsRemoved)
{
    // A file that was there before the request: the portal names it, but did not write it.
    const QString old = file("old.png");
    writeScreen(old, 640, 480);
    QFile oldFile(old);
    ASSERT_TRUE(oldFile.open(QIODevice::ReadWrite));
    // The file was written a moment ago, so its modification time is set back by 3600 seconds to
    // make it clearly older than the request.
    ASSERT_TRUE(oldFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    oldFile.close();
    {
        // The inner scope ends this portal before the second one is made on the same bus.
        FakePortal portal(bus_, FakePortal::Answer::file(uri("old.png")));
        ASSERT_TRUE(grab().ok());
    }
    // Yellow at the last pixel of the 640 x 480 picture shows that the old file was really read,
    // not just spared.
    EXPECT_EQ(buffer_.pixel(639, 479), 0x00FFFF);
    EXPECT_TRUE(QFile::exists(old));

    // A link made for the request stays, and so does what it points at.
    const QString link = file("link.png");
    FakePortal portal(bus_, FakePortal::Answer::file(uri("link.png"), [&] {
                          // The target is written during the request too, so its age cannot be
                          // what saves it.
                          writeScreen(file("target.png"), 640, 480);
                          QFile::link(file("target.png"), link);
                      }));
    ASSERT_TRUE(grab().ok());
    // isSymLink looks at the link itself, whereas QFile::exists follows it and would report on the
    // target.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFile::exists(file("target.png")));
}

// The portal takes the request but stays silent until respondNow(), which comes after the grab has
// already given up.
TEST_F(PortalGrab, NoAnswerInTimeGivesUpAndALateFileIsRemoved)
{
    const QString late = file("late.png");
    FakePortal portal(bus_, FakePortal::Answer::never(uri("late.png"), [&] { writeScreen(late, 640, 480); }));
    QElapsedTimer timer;
    timer.start();
    const hexopal::Status status = grab(kQuickLimit);
    // With a limit of 400 ms at least 380 ms must have passed; the 20 ms are slack for timers that
    // fire slightly early.
    EXPECT_GE(timer.elapsed(), kQuickLimit.count() - 20);
    ASSERT_FALSE(status.ok());
    // The limit in whole seconds, rounded up.
    EXPECT_EQ(status.error().message, hexopal::formatMessage(hexopal::kPortalUnanswered, "1"));
    EXPECT_TRUE(allPixels(buffer_, kKept));

    // The PortalScreen was destroyed when grab() returned, so removing the late file cannot depend
    // on that object still being there.
    portal.respondNow();
    // qWaitFor processes events while it polls, which lets the late answer be delivered; it gives
    // up after three seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(late); }, 3000)) << "the late file stayed";
}

TEST_F(PortalGrab, TheWindowKeepsDrawingWhileThePortalThinks)
{
    // A widget asked to repaint during the wait is painted before the answer comes.
    struct Counting : QWidget {
        // Counts paint events, so a repaint during the grab can be told from the ones before it.
        int paints = 0;
        void paintEvent(QPaintEvent*) override { ++paints; }
    } widget;
    widget.resize(50, 50);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    // Showing paints it once; that paint is not the one looked for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget.paints > 0; }, 5000));
    const int before = widget.paints;
    FakePortal portal(bus_, FakePortal::Answer::never());
    // The timer is due 50 ms into a wait of 400 ms. It can fire, and the repaint can follow, only
    // if the grab runs the event loop; no events are processed between its return and the check
    // below.
    QTimer::singleShot(50, &widget, [&] { widget.update(); });
    EXPECT_FALSE(grab(kQuickLimit).ok());
    EXPECT_GT(widget.paints, before);
}

// Copy Screen through the fake portal: the error display, or a status line for a
// cancel; the picture untouched and the window back.
class PortalCopyScreen : public FormTest {
protected:
    void SetUp() override
    {
        if (!bus_.missing().isEmpty())
            GTEST_SKIP() << bus_.missing().toStdString();
        FormTest::SetUp();
        // Just the name is kept: PortalScreen finds the connection by it, and TearDown closes the
        // connection by it.
        client_ = bus_.connect(QStringLiteral("client")).name();
        ASSERT_TRUE(QDir(home_.path()).mkdir(QStringLiteral("Pictures")));
        // Puts the portal reader in place of the one the form would use, with the short limit so
        // that the unanswered cases end quickly.
        ScreenGrabber.ReadWith(std::make_unique<PortalScreen>(client_, kQuickLimit));
        form->show();
    }
    void TearDown() override
    {
        // The reader is taken away before the connection it was given by name is closed.
        ScreenGrabber.ReadWith(nullptr);
        QDBusConnection::disconnectFromBus(client_);
        FormTest::TearDown();
    }
    // The click runs the whole copy before it returns, so the result holds the messages shown
    // during that copy, and the form can be checked straight afterwards.
    std::vector<ShownMessage> copyScreen(bool hide)
    {
        form->ui.CheckBox_hide->setChecked(hide);
        return collectMessages([&] { form->ui.Button1->click(); });
    }

    PrivateBus bus_;
    QString client_;
    QTemporaryDir home_;
    // As in PortalGrab, the initialisers read home_, which therefore has to be declared first.
    ScopedEnv homeEnv_{"HOME", home_.path().toLocal8Bit().constData()};
    ScopedEnv configEnv_{"XDG_CONFIG_HOME", home_.path().toLocal8Bit().constData()};
};

TEST_F(PortalCopyScreen, FailuresShowTheMessageAndLeaveThePicture)
{
    const std::string title = hexopal::applicationTitle(QCoreApplication::applicationFilePath().toStdString());
    const struct {
        const char* name;
        bool portal;
        FakePortal::Answer answer;
        // The texts are spelled out instead of taken from the message constants, so a changed
        // wording or a wrongly filled number is noticed here.
        const char* shown;
    } cases[] = {
        {"no portal",
         false,
         {},
         "Screen capture on Wayland needs the desktop portal (xdg-desktop-portal), and none answers."},
        {"no Screenshot", true, FakePortal::Answer::noScreenshot(), "The desktop portal here offers no screenshots."},
        {"refused", true, FakePortal::Answer::withCode(2), "The desktop portal refused to take a screenshot."},
        {"no answer", true, FakePortal::Answer::never(),
         "The desktop portal did not answer within 1 seconds. Its dialog may still be open: answer it, then copy "
         "again."},
    };
    // Each failure is tried with the window left in place and with it hidden for the capture,
    // since both ways have to end with a visible, normal window.
    for (bool hide : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (hide ? ", hidden" : ""));
            std::unique_ptr<FakePortal> portal;
            if (c.portal)
                portal = std::make_unique<FakePortal>(bus_, c.answer);
            const std::uint64_t revision = form->picture().revision();
            const auto shown = copyScreen(hide);
            // Asserted, not just expected, because the lines below read shown[0].
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].title.toStdString(), title);
            EXPECT_EQ(shown[0].text.toStdString(), c.shown);
            EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
            EXPECT_EQ(form->picture().revision(), revision);
            EXPECT_EQ(form->statusText()->text(), QStringLiteral("Ready"));
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(form->windowState(), Qt::WindowNoState);
        }
    // The window still works: a pick reads the untouched white picture.
    pressImage(5, 5);
    // 16777215 is 0xFFFFFF, white, in decimal.
    EXPECT_EQ(form->ui.Edit_color->text(), QStringLiteral("16777215"));
}

TEST_F(PortalCopyScreen, ACancelIsNotedInTheStatusLineOnly)
{
    FakePortal portal(bus_, FakePortal::Answer::withCode(1));
    const std::uint64_t revision = form->picture().revision();
    // Copied with the hide box ticked, so the visibility check at the end also covers a window
    // that has to come back after a cancel.
    EXPECT_TRUE(copyScreen(true).empty());
    EXPECT_EQ(form->statusText()->text(), QStringLiteral("Screen capture cancelled, by you or by the desktop"));
    EXPECT_EQ(form->picture().revision(), revision);
    EXPECT_TRUE(form->isVisible());
}

// While the request is pending the status line says that the desktop is at work (and
// may ask); the text before comes back after the answer.
TEST_F(PortalCopyScreen, TheStatusLineSaysThatTheDesktopIsAskedWhileItIs)
{
    QTemporaryDir folder;
    const QString out = folder.filePath("out.png");
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "answered" : "unanswered");
        // Fresh for each pass; an empty string means that nothing has been read yet.
        QString whileAsked;
        // Read as the answer goes out, or while none comes.
        FakePortal portal(bus_,
                          answers ? FakePortal::Answer::file(QUrl::fromLocalFile(out).toString(),
                                                             [&] {
                                                                 whileAsked = form->statusText()->text();
                                                                 writeScreen(out, 1280, 1024);
                                                             })
                                  : FakePortal::Answer::never());
        // Declared after the portal and so destroyed before it, as the timer's lambda uses the
        // portal.
        QTimer reader;
        QObject::connect(&reader, &QTimer::timeout, [&] {
            // Until the portal has counted a request the line may still show the text from before,
            // and once a text has been read it must not be replaced by a later one.
            if (portal.requests() > 0 && whileAsked.isEmpty())
                whileAsked = form->statusText()->text();
        });
        // Ticks every 5 ms, which works because the wait for the portal processes events; the
        // unanswered pass depends on it, having no answer to hook into.
        reader.start(5);
        // The messages are ignored: the unanswered pass shows its time-out error, which is tested
        // elsewhere.
        copyScreen(false);
        EXPECT_EQ(whileAsked, QLatin1String(hexopal::kStatusAskingDesktop));
        EXPECT_EQ(form->statusText()->text(), QStringLiteral("Ready"));
    }
}

TEST_F(PortalCopyScreen, ThePictureBecomesThePortalsScreen)
{
    QTemporaryDir folder;
    const QString out = folder.filePath("out.png");
    FakePortal portal(
        bus_, FakePortal::Answer::file(QUrl::fromLocalFile(out).toString(), [&] { writeScreen(out, 1280, 1024); }));
    EXPECT_TRUE(copyScreen(false).empty());
    // Exactly one pause of 1300 ms is expected, even though the window is not hidden here.
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(1300)});
    const Bitmap& picture = *form->picture().bitmap();
    EXPECT_EQ(picture.pixel(0, 0), 0x0000FF);
    EXPECT_EQ(picture.pixel(1023, 767), 0xFF0000);
    EXPECT_EQ(picture.pixel(500, 500), 0xFF00FF);
    EXPECT_FALSE(QFile::exists(out));
    pressImage(1023, 767);
    // The pick at the grab's last pixel finds the blue mark: 0xFF0000 is 16711680 in decimal.
    EXPECT_EQ(form->ui.Edit_color->text(), QStringLiteral("16711680"));
}

// The screenshot file in the kinds of PNG a portal may write: each pixel of the grab as
// Qt's own reader sees it.
TEST(ScreenshotFile, EveryKindOfPngGivesItsColours)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("shot.png");
    // Larger than the 1024 x 768 buffer in both directions, so every kind is also read with
    // columns and rows left over.
    writeScreen(path, 1100, 800);
    // Loaded into memory once, because the loop overwrites the file with each kind in turn.
    const QImage screen(path);
    const QImage::Format kinds[] = {QImage::Format_RGB32,      QImage::Format_ARGB32,     QImage::Format_RGB888,
                                    QImage::Format_Indexed8,   QImage::Format_Grayscale8, QImage::Format_RGBA64,
                                    QImage::Format_Grayscale16};
    for (const QImage::Format kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        const QImage written = screen.convertToFormat(kind);
        ASSERT_TRUE(written.save(path, "PNG"));
        // Read back from the file instead of taken from the original, as grey and indexed kinds do
        // not keep every colour: the copy has to match what the file holds.
        const QImage expected = QImage(path).convertToFormat(QImage::Format_RGB32);
        // A new buffer for each kind, so pixels from the previous one cannot make a probe pass.
        Bitmap buffer = Bitmap::create(1024, 768, hexopal::PixelFormat::Bits24).value();
        ASSERT_TRUE(copyScreenshotFile(path, buffer).ok());
        // The probes hit the red mark, the blue mark, the plain background and the pixel next to
        // the green mark at (1024, 0).
        for (const auto& [x, y] : {std::pair{0, 0}, {1023, 767}, {500, 400}, {1023, 0}})
            EXPECT_EQ(buffer.pixel(x, y),
                      hexopal::makeTColor(static_cast<std::uint8_t>(qRed(expected.pixel(x, y))),
                                          static_cast<std::uint8_t>(qGreen(expected.pixel(x, y))),
                                          static_cast<std::uint8_t>(qBlue(expected.pixel(x, y)))))
                << x << "," << y;
    }
}
