// More ways to open a picture, and the command line: a file given to the program, a
// file dropped on the window by another program, and the options with their exit codes.
#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "support/desktop_fixture.h"

using namespace hexopal;

namespace {

// A 24-bit BMP of one colour, written by Qt: the same kind of file a user would have.
QString writeBmp(const QTemporaryDir& dir, const QString& name, QColor colour, QSize size = QSize(60, 40))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    image.save(path, "BMP");
    return path;
}

struct Finished {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The program run to its end without any display: the options never need one.
Finished runProgram(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(HEXOPAL_PROGRAM), arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

} // namespace

TEST(CommandLineOptions, HelpVersionAndMisuse)
{
    const QByteArray usageStart = "Usage: hexopal [FILE]\n";
    struct Case {
        QStringList arguments;
        int exitCode;
        QByteArray outStart;
        QByteArray errStart;
    };
    // clang-format off
    const Case cases[] = {
        {{"--help"}, 0, usageStart, ""},
        {{"-h"}, 0, usageStart, ""},
        {{"--version"}, 0, "hexopal 3.2\n", ""},
        {{"picture.bmp", "--version"}, 0, "hexopal 3.2\n", ""},
        {{"--bogus"}, 2, "", "hexopal: unknown option '--bogus'\n" + usageStart},
        {{"-platform", "offscreen"}, 2, "", "hexopal: unknown option '-platform'\n" + usageStart},
        {{"a.bmp", "b.bmp"}, 2, "", "hexopal: only one picture can be opened\n" + usageStart},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Finished f = runProgram(c.arguments);
        EXPECT_EQ(f.exitCode, c.exitCode);
        EXPECT_TRUE(f.out.startsWith(c.outStart)) << f.out.toStdString();
        EXPECT_EQ(f.out.isEmpty(), c.outStart.isEmpty());
        EXPECT_TRUE(f.err.startsWith(c.errStart)) << f.err.toStdString();
        EXPECT_EQ(f.err.isEmpty(), c.errStart.isEmpty());
    }
    const Finished help = runProgram({"--help"});
    for (const char* option : {"--help", "--version", "FILE"})
        EXPECT_TRUE(help.out.contains(option)) << option;
    // Every kind of picture that opens at start is named.
    for (const char* extension : {".bmp", ".ico", ".emf", ".wmf", ".png"})
        EXPECT_TRUE(help.out.contains(extension)) << extension;
}

// The program started with a file, on the X server, read back as a user would: press
// the picture, press the copy button beside TColor, read the clipboard with xclip.
class X11CommandLine : public FormTest {
protected:
    void SetUp() override
    {
        if (const QString missing = missingInputTools(); !missing.isEmpty())
            GTEST_SKIP() << "needs " << missing.toStdString();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        FormTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(3000);
        }
        FormTest::TearDown();
    }

    // The windows of the started program whose title matches, once one is there.
    QList<QByteArray> windows(const QString& title)
    {
        QByteArray out;
        runTool("xdotool",
                {"search", "--sync", "--onlyvisible", "--pid", QString::number(program.processId()), "--name", title},
                &out);
        return out.trimmed().isEmpty() ? QList<QByteArray>() : out.trimmed().split('\n');
    }

    // Presses a point of the started program's window, given in the client area's
    // coordinates as the window design gives them.
    bool pressClient(const QByteArray& window, QPoint client)
    {
        const QPoint origin = windowOrigin(QString::fromLatin1(window));
        // The same menu bar as the window this test builds.
        const int menu = form->menuBar()->sizeHint().height();
        return xdotool({"mousemove", QString::number(origin.x() + client.x()),
                        QString::number(origin.y() + menu + client.y()), "click", "1"});
    }

    QTemporaryDir dir;
    QProcess program;
};

TEST_F(X11CommandLine, FileGivenAtStartIsOpened)
{
    const QString file = writeBmp(dir, "start.bmp", QColor(10, 200, 30));
    program.start(QStringLiteral(HEXOPAL_PROGRAM), {file});
    const QList<QByteArray> main = windows("^Hexopal -- Version 3.2$");
    ASSERT_FALSE(main.isEmpty());
    // The program opens its file in the first turn of its event loop, before it reads
    // any press. Image1 sits at (9, 26) in the client area, inside the scroll box's border.
    ASSERT_TRUE(pressClient(main[0], QPoint(9 + 20, 26 + 10)));
    ASSERT_TRUE(pressClient(main[0], QPoint(192 + 12, 421 + 13))); // BitBtn1 copies Edit_color
    // Until the program has taken in the presses and its copy is on the clipboard.
    const QByteArray expected = QByteArray::number(makeTColor(10, 200, 30));
    QByteArray copied;
    (void)QTest::qWaitFor(
        [&] {
            copied = clipboardText();
            return copied == expected;
        },
        5000);
    EXPECT_EQ(copied, expected);
}

TEST_F(X11CommandLine, FileThatCannotBeOpenedShowsTheErrorThenTheWindow)
{
    const QString missing = dir.filePath("missing.bmp");
    program.start(QStringLiteral(HEXOPAL_PROGRAM), {missing});
    EXPECT_FALSE(windows("^hexopal$").isEmpty()) << "the error display, titled by the program's name";
    EXPECT_FALSE(windows("^Hexopal -- Version 3.2$").isEmpty());
}

// Counts the drag positions that reach the program's windows: each time the dragging
// program has told the window where the drag is, one arrives.
class DragMoves : public QObject {
public:
    DragMoves() { QCoreApplication::instance()->installEventFilter(this); }
    int count() const { return count_; }
    // Moves the pointer, while the button stays down, and waits until the drag's new
    // place has reached the window.
    bool moveTo(QPoint at)
    {
        const int before = count_;
        return xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())})
            && QTest::qWaitFor([&] { return count_ > before; }, 5000);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Counted once, at the window; the widgets get it after.
        if (event->type() == QEvent::DragMove && watched->isWindowType())
            ++count_;
        return false;
    }

private:
    int count_ = 0;
};

using X11DesktopDrop = ShownForm;

TEST_F(X11DesktopDrop, FileDroppedByAnotherProgramOpens)
{
    QTemporaryDir dir;
    const QString gone = dir.filePath("gone.bmp");
    struct Case {
        QString file;
        QString message; // empty when the picture opens
    };
    // clang-format off
    const Case cases[] = {
        {writeBmp(dir, "dropped.bmp", QColor(250, 5, 90), QSize(70, 30)), {}},
        {writeBmp(dir, "photo.JPG", QColor(0, 0, 0)), "Unknown picture file extension (.JPG)"},
        {gone, "Cannot open file " + gone + "."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QProcess source;
        source.start(QStringLiteral(HEXOPAL_DRAG_SOURCE), {c.file, "1100", "800"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return source.canReadLine(); }, 8000));
        ASSERT_EQ(source.readLine().trimmed(), "ready");
        // Until the X server shows its window, which takes the press.
        ASSERT_TRUE(runTool("xdotool",
                            {"search", "--sync", "--onlyvisible", "--pid", QString::number(source.processId()),
                             "--name", "^drag source$"}));

        const QPoint from = QPoint(1160, 860);
        const QPoint to = screenPoint(image(), QPointF(100, 100));
        const auto shown = collectMessages([&] {
            // Each step once the one before has been taken in: the press by the dragging
            // program, each place over the window by the window.
            ASSERT_TRUE(xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"}));
            ASSERT_TRUE(QTest::qWaitFor([&] { return source.canReadLine(); }, 5000)) << "the press made no drag";
            ASSERT_EQ(source.readLine().trimmed(), "dragging");
            DragMoves moves;
            ASSERT_TRUE(xdotool({"mousemove", QString::number(from.x() - 40), QString::number(from.y() - 40)}));
            ASSERT_TRUE(moves.moveTo(to + QPoint(10, 10))) << "the drag never reached the window";
            ASSERT_TRUE(moves.moveTo(to)) << "the drag's last place never reached the window";
            ASSERT_TRUE(xdotool({"mouseup", "1"}));
            (void)QTest::qWaitFor([&] { return source.state() == QProcess::NotRunning; }, 5000);
            // The window opens the dropped file just after the drop, which ended before
            // the dragging program did: once a call posted now has run, so has the open.
            bool after = false;
            QTimer::singleShot(0, form.get(), [&] { after = true; });
            (void)QTest::qWaitFor([&] { return after; }, 5000);
        });
        EXPECT_EQ(source.readAll().trimmed(), "copied");
        if (source.state() != QProcess::NotRunning) {
            source.kill();
            source.waitForFinished(2000);
        }
        if (c.message.isEmpty()) {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(form->picture().width(), 70);
            EXPECT_EQ(form->picture().pixel(3, 3).value(), makeTColor(250, 5, 90));
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, c.message);
            EXPECT_EQ(form->picture().width(), 70) << "the picture stays";
        }
    }
}

using X11DesktopTab = ShownForm;

// Tab reads the window area by area, each area in rows from left to right.
TEST_F(X11DesktopTab, TabFollowsReadingOrder)
{
    // clang-format off
    const QStringList expected = {
        "Image1",
        "Edit_color", "BitBtn1", "Edit_x", "Edit_y", "BitBtn11", "Button6", "Edit_R", "BitBtn4", "Edit_G", "BitBtn5",
        "Edit_B", "BitBtn6",
        "RadioGroup_step", "CheckBox_sixty", "CheckBox_catch_color", "Edit_color_point_x", "Edit_color_point",
        "Edit_color_point_y", "BitBtn13",
        "CheckBox_hide", "Button1", "Button2", "BitBtn12", "CheckBox_as_colors",
        "Edit_fg", "BitBtn2", "Edit_bg", "BitBtn3", "Button3",
        "Edit_dlg_color", "BitBtn7", "Button4",
        "Button7", "Edit_value_to_find", "BitBtn9", "Edit_found_color", "BitBtn8", "Edit_found_x", "Button8",
        "Edit_found_y", "Button5",
        "ListBox_def_colors", "Edit_def_colors", "BitBtn10",
        "Image1", // and round again
    };
    // clang-format on
    image()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == image(); }, 5000));
    QStringList visited;
    auto current = [] {
        QWidget* w = QApplication::focusWidget();
        // A radio button stands for its group.
        while (w != nullptr && w->objectName().isEmpty())
            w = w->parentWidget();
        return w != nullptr ? w->objectName() : QString("(none)");
    };
    visited << current();
    for (int presses = 0; visited.size() < expected.size() && presses < expected.size() + 8; ++presses) {
        QWidget* before = QApplication::focusWidget();
        ASSERT_TRUE(pressKeys("Tab"));
        // The key is taken in when the focus moves, which under load may come late.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != before; }, 5000));
        // Qt may stop at each radio button of the group; they count as one stop.
        if (current() != visited.back())
            visited << current();
    }
    EXPECT_EQ(visited, expected);
}
