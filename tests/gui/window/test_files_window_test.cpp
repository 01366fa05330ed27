// File > Save test... and Open test...: a test saved with the real mouse and keyboard
// through the X server opens back as the test of its point, and the command line
// counts it on the same picture as the window's check does; a file that is no test
// changes nothing and is named with its cause.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>

#include "base/messages.h"
#include "dialogs/test_file_dialog.h"
#include "formats/bmp_codec.h"
#include "support/check_scene.h"
#include "support/form_fixture.h"
#include "support/modal_steps.h"
#include "support/temp_folder.h"
#include "support/x11_input.h"
#include "testfile/test_file.h"
#include "widgets/radio_group.h"
#include "window/check_menu.h"
#include "window/error_display.h"
#include "window/test_files.h"

using namespace hexopal;

namespace {

using namespace check_scene;

// The command line's JSON report of one test against one capture.
QJsonObject checkedByTheCommandLine(const std::string& test, const std::string& capture)
{
    QProcess cli;
    cli.start(QStringLiteral(HEXOPAL_CLI),
              {"check", QString::fromStdString(test), "--against", QString::fromStdString(capture), "--expect",
               "present", "--json"});
    if (!cli.waitForFinished(60000))
        return {};
    return QJsonDocument::fromJson(cli.readAllStandardOutput()).object()["checks"].toArray().at(0).toObject();
}

class TestFilesWindow : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        form->picture().replace(scene());
        form->ui.CheckBox_sixty->setChecked(true);
        form->ui.RadioGroup_step->setItemIndex(1); // step 2
    }
    QString status() const { return form->statusText()->text(); }

    TempFolder folder;
};

TEST_F(TestFilesWindow, SaveAndOpenNeedAPickOrAFile)
{
    form->ui.ActionSaveTest->trigger();
    EXPECT_EQ(status(), QString::fromLatin1(kPickFirst));
    EXPECT_EQ(form->ui.File1->actions().indexOf(form->ui.ActionOpenTest) + 1,
              form->ui.File1->actions().indexOf(form->ui.ActionSaveTest));
    // The designed items keep their order, Exit last.
    EXPECT_EQ(form->ui.File1->actions().first(), form->ui.ActionOpen);
    EXPECT_EQ(form->ui.File1->actions().last(), form->ui.ActionExit);
}

TEST_F(TestFilesWindow, AFileThatIsNoTestIsNamedWithItsCauseAndChangesNothing)
{
    PixelTest valid = pixelTestOfPick(scene(), kPicked, kRed, 2, 0, TestForm::Strict, std::nullopt);
    PixelTest outside = valid;
    outside.place = {{0, 0}, 200, 100};
    outside.pattern.point = {150, 90};
    const std::string validText = testFileText(valid);
    struct Case {
        const char* file;
        std::string text;
        const char* cause; // a part of the message that says why
    };
    const Case cases[] = {
        {"cut.json", validText.substr(0, validText.size() / 2), "cut.json"},
        {"foreign.json", R"({"name": "a package", "version": "1.0.0"})", "foreign.json"},
        {"later.json", std::string(validText).replace(validText.find("\"version\": 1"), 12, "\"version\": 9"),
         "version"},
        {"outside.json", testFileText(outside),
         "The test in outside.json lies outside this picture: X 150, Y 90 in a picture of 60 x 40 pixels"},
    };
    form->picture().bitmapAccess().setPixel(3, 3, 0x123456);
    form->Image1MouseDown(Qt::LeftButton, Qt::NoModifier, 3, 3);
    const QString statusBefore = status();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = folder.write(
            c.file, std::span(reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size()));
        QString title, text;
        EXPECT_EQ(
            runWithModalSteps(
                [&] { runHandler(form.get(), [&] { form->testFiles().openTestFile(QString::fromStdString(path)); }); },
                {readMessage(title, text)}),
            1);
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.cause))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromStdString(c.file))) << text.toStdString();
        EXPECT_EQ(form->ui.Edit_x->text(), "3");
        EXPECT_EQ(form->ui.Edit_color->text(), QString::number(0x123456));
        EXPECT_EQ(form->ui.RadioGroup_step->itemIndex(), 1);
        EXPECT_EQ(form->checkMenu().tolerance(), 0);
        EXPECT_EQ(status(), statusBefore);
    }
}

class X11TestFiles : public TestFilesWindow {
protected:
    void SetUp() override
    {
        if (!haveXdotool())
            GTEST_SKIP() << "xdotool is not installed";
        TestFilesWindow::SetUp();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Opens the File menu with a real press on its title, then presses the item.
    bool chooseFromFileMenu(QAction* item)
    {
        QMenu* file = form->ui.File1;
        if (!realClick(form->menuBar(), form->menuBar()->actionGeometry(file->menuAction()).center()))
            return false;
        if (!QTest::qWaitFor([file] { return file->isVisible(); }, 5000))
            return false;
        return realClick(file, file->actionGeometry(item).center());
    }

    // The name typed with the keys into the dialog's name field, then Return.
    static ModalStep typeNameAndReturn(const QString& name)
    {
        return [name](QWidget* window) {
            auto* dialog = qobject_cast<TestFileDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(waitForKeyboard(dialog->nameField())) << "the name field never had the keyboard";
            ASSERT_TRUE(realKey(QStringLiteral("ctrl+a")));
            ASSERT_TRUE(realType(name));
            ASSERT_TRUE(realKey(QStringLiteral("Return")));
            EXPECT_TRUE(QTest::qWaitFor([window] { return !window->isVisible(); }, 10000)) << "Return did not close it";
        };
    }

    // Runs a File menu item whose dialog gets the name, until the status line says it is done.
    bool fileCommand(QAction* item, const QString& name, const QString& statusStart)
    {
        const int steps = runWithModalSteps(
            [&] {
                // The caller checks the status afterwards.
                if (chooseFromFileMenu(item))
                    static_cast<void>(QTest::qWaitFor([&] { return status().startsWith(statusStart); }, 10000));
            },
            {typeNameAndReturn(name)});
        return steps == 1 && status().startsWith(statusStart);
    }
};

TEST_F(X11TestFiles, ASavedTestOpensBackAndTheCommandLineCountsAsTheWindowChecks)
{
    ASSERT_TRUE(realClick(form->image(), QPoint(kPicked.x, kPicked.y)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ui.Edit_x->text() == "20"; }, 5000));
    const std::string saved = folder.file("button.json");
    ASSERT_TRUE(fileCommand(form->ui.ActionSaveTest, QString::fromStdString(saved), "Test ("))
        << status().toStdString();
    EXPECT_EQ(status(), "Test (strict) saved to button.json.");
    const Result<PixelTest> test = readTestFile(saved);
    ASSERT_TRUE(test) << test.error().message;
    EXPECT_EQ(*test, pixelTestOfPick(scene(), kPicked, kRed, 2, 0, TestForm::Strict, std::nullopt));

    // The window's check and the command line's on the same picture.
    form->ui.ActionCheckTest->trigger();
    EXPECT_TRUE(status().contains("strict test (step 2): 2 points")) << status().toStdString();
    const std::string capture = folder.write("scene.bmp", encodeBmp(scene()));
    const QJsonObject checked = checkedByTheCommandLine(saved, capture);
    EXPECT_EQ(checked["count"].toInt(), 2);
    EXPECT_TRUE(checked["atPlace"].toBool());
    EXPECT_TRUE(checked["holds"].toBool());

    // Elsewhere, at another step and tolerance, on a picture whose pick has lost its
    // neighbours: the opened test is the file's, found where its colours still are.
    ASSERT_TRUE(realClick(form->image(), QPoint(5, 5)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ui.Edit_x->text() == "5"; }, 5000));
    form->ui.RadioGroup_step->setItemIndex(4);
    form->picture().bitmapAccess().fill({kPicked.x - 2, kPicked.y - 2, kPicked.x + 3, kPicked.y + 3}, kWhite);
    form->picture().bitmapAccess().setPixel(kPicked.x, kPicked.y, kRed);
    form->pictureRedrawn();
    ASSERT_TRUE(fileCommand(form->ui.ActionOpenTest, QString::fromStdString(saved), "Test opened"))
        << status().toStdString();
    EXPECT_EQ(status(), "Test opened from button.json: X 20, Y 20, step 2, tolerance 0.");
    EXPECT_EQ(form->ui.Edit_x->text(), "20");
    EXPECT_EQ(form->ui.Edit_y->text(), "20");
    EXPECT_EQ(form->ui.Edit_color->text(), QString::number(kRed));
    EXPECT_EQ(form->ui.RadioGroup_step->itemIndex(), 1);
    form->ui.ActionCheckTest->trigger();
    EXPECT_TRUE(status().contains("strict test (step 2): 1 point")) << status().toStdString();
    // Its copies are the file's test too.
    form->ui.ActionNinePoints->trigger();
    EXPECT_TRUE(clipboardSeenByAnotherProgram().contains(QStringLiteral("18, 18, 1052688, #101010")))
        << clipboardSeenByAnotherProgram().toStdString();
}

} // namespace
