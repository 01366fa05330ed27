// Patch tests in the window, through the X server as a person uses them: Check > Patch
// test with its key, its result in the status line and the panel, the panel's copies read
// by another program, Save patch... with its folder dialog, the marks with the F3 walk,
// the check against another capture, and the correlation worked out while the window
// goes on answering.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <filesystem>

#include "dialogs/patch_test_panel.h"
#include "drawing/bitmap_image.h"
#include "patch/patch_correlation.h"
#include "patch/patch_files.h"
#include "patch/patch_fragments.h"
#include "patch/patch_search.h"
#include "support/form_fixture.h"
#include "support/modal_steps.h"
#include "support/temp_folder.h"
#include "support/x11_input.h"
#include "testfile/test_file.h"
#include "window/check_menu.h"
#include "window/error_display.h"
#include "window/patch_tests.h"

using namespace hexopal;

namespace {

constexpr TColor kGrey = 0x808080;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;
constexpr Point kPicked{50, 50};
constexpr Point kRedElsewhere{120, 80};

// A grey picture with two red points: the picked one has a blue pixel two to its right,
// so its 3 x 3 patch is found at the other red point too and its 5 x 5 only here.
Bitmap scene(int shift = 0)
{
    Bitmap b = Bitmap::create(160, 120, PixelFormat::Bits24).value();
    b.fill({0, 0, 160, 120}, kGrey);
    b.setPixel(kPicked.x + shift, kPicked.y + shift, kRed);
    b.setPixel(kPicked.x + 2 + shift, kPicked.y + shift, kBlue);
    b.setPixel(kRedElsewhere.x, kRedElsewhere.y, kRed);
    return b;
}

// Noise that no patch repeats, large enough that the correlation takes seconds.
Bitmap noise(int width, int height)
{
    Bitmap b = Bitmap::create(width, height, PixelFormat::Bits24).value();
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            b.setPixel(x, y, static_cast<TColor>(state >> 8));
        }
    return b;
}

// The command line's exit status for one test against one capture: 0 when the test
// passes at its place alone, 1 when not.
int checkedByTheCommandLine(const std::string& test, const std::string& capture)
{
    QProcess cli;
    cli.start(
        QStringLiteral(HEXOPAL_CLI),
        {"check", QString::fromStdString(test), "--against", QString::fromStdString(capture), "--expect", "unique"});
    return cli.waitForFinished(60000) && cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
}

class X11PatchTests : public FormTest {
protected:
    void SetUp() override
    {
        if (!haveXdotool())
            GTEST_SKIP() << "xdotool is not installed";
        FormTest::SetUp();
        form->picture().replace(scene());
        ASSERT_TRUE(showActive());
    }
    QString status() const { return form->statusText()->text(); }
    PatchTests& patches() { return form->patchTests(); }
    // A real press on Image1 at the point, waited for in the readouts.
    void pick(Point p)
    {
        ASSERT_TRUE(realClick(form->image(), QPoint(p.x, p.y)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->ui.Edit_x->text() == QString::number(p.x); }, 5000));
    }
    // The patch test's key, pressed with the keyboard in the window; waits until it has run.
    bool patchTestKey()
    {
        return realClick(form->statusText()) && realKey("ctrl+shift+u")
            && QTest::qWaitFor([&] { return status().startsWith("Patch test: "); }, 10000);
    }
    bool correlationDone()
    {
        return QTest::qWaitFor([&] { return !patches().correlating(); }, 60000);
    }
    PatchTest expectedExact() const
    {
        PatchTest t;
        t.patch = *smallestUniquePatch(scene(), kPicked, 0);
        t.point = kPicked;
        t.place = {{0, 0}, 160, 120};
        return t;
    }
};

TEST_F(X11PatchTests, KeyShowsTheSmallestPatchesAndTheirMarks)
{
    pick(kPicked);
    ASSERT_TRUE(patchTestKey()) << status().toStdString();
    ASSERT_TRUE(correlationDone());
    // The 3 x 3 is found at the other red point too; the 5 x 5 holds the blue pixel.
    const auto search = smallestClearPatch(scene(), kPicked);
    ASSERT_TRUE(search && search->clear);
    const CorrelationFit& fit = *search->clear;
    const QString correlation = QString("Correlation: point at %1, %1 of %2 x %2, score %3 here")
                                    .arg(fit.patch.point.x)
                                    .arg(fit.patch.width)
                                    .arg(fit.scoreAtPlace, 0, 'f', 3);
    EXPECT_TRUE(status().startsWith("Patch test: Exact: point at 2, 2 of 5 x 5; " + correlation))
        << status().toStdString();
    EXPECT_TRUE(status().contains(QString("confidence=%1.").arg(fit.confidence, 0, 'f', 3))) << status().toStdString();
    PatchTestPanel* panel = patches().panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->summary().startsWith("Exact: point at 2, 2 of 5 x 5\nCorrelation: "))
        << panel->summary().toStdString();

    // The exact test's one place is marked, and F3 walks to it.
    const CheckOverlay* marks = form->checkMenu().results();
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(marks->copied.count(), 1);
    EXPECT_TRUE(marks->copied.passes(kPicked));
    ASSERT_TRUE(realKey("F3"));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return status() == "Match 1 of 1 at X 50, Y 50: a place of the patch test."; }, 5000))
        << status().toStdString();

    // Correlation chosen in the panel: its places are marked instead, and walked.
    ASSERT_TRUE(realClick(panel->kindBox()));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
    ASSERT_TRUE(realKey("End") && realKey("Return"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().startsWith("Patch test (Correlation) matches"); }, 5000))
        << status().toStdString();
    const TestMatches correlated = *findCorrelated(scene(), fit.patch, fit.confidence);
    EXPECT_EQ(form->checkMenu().results()->copied.count(), correlated.count());
    EXPECT_FALSE(form->checkMenu().results()->copied.passes(kRedElsewhere));
}

TEST_F(X11PatchTests, FlatPatchesAreFlaggedAndCornersClipped)
{
    pick({0, 0});
    ASSERT_TRUE(patchTestKey());
    ASSERT_TRUE(correlationDone());
    // Grey all round: nothing is unique, and correlation has no variance to score.
    EXPECT_TRUE(status().startsWith("Patch test: Exact: none up to 65 x 65 is found only here; Correlation: point at "
                                    "0, 0 of 33 x 33 (clipped at the picture's edge), the patch is flat, unfit for "
                                    "correlation."))
        << status().toStdString();
    for (PatchForm f : {PatchForm::Pyautogui, PatchForm::OpenCvPython, PatchForm::AutoHotkey, PatchForm::Cpp})
        EXPECT_FALSE(patches().panel()->copyButton(f)->isEnabled());
}

TEST_F(X11PatchTests, CopiesReadByAnotherProgramAndSavedFiles)
{
    if (QStandardPaths::findExecutable("xclip").isEmpty())
        GTEST_SKIP() << "xclip is not installed";
    pick(kPicked);
    ASSERT_TRUE(patchTestKey());
    ASSERT_TRUE(correlationDone());
    PatchTestPanel* panel = patches().panel();
    const PatchTest exact = expectedExact();
    // The exact kind: every form but OpenCV's, which takes correlation only.
    EXPECT_FALSE(panel->copyButton(PatchForm::OpenCvPython)->isEnabled());
    const struct {
        PatchForm form;
        const char* status;
    } copies[] = {{PatchForm::Pyautogui, "Patch test (pyautogui, Exact) copied to the clipboard."},
                  {PatchForm::AutoHotkey, "Patch test (AutoHotkey, Exact) copied to the clipboard."},
                  {PatchForm::Cpp, "Patch test (C++, Exact) copied to the clipboard."}};
    for (const auto& c : copies) {
        ASSERT_TRUE(realClick(panel->copyButton(c.form)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return status() == c.status; }, 5000)) << status().toStdString();
        EXPECT_EQ(clipboardSeenByAnotherProgram().toStdString(), patchFragment(c.form, exact)) << c.status;
    }
    // Correlation: its own, larger patch and the confidence found.
    panel->chooseKind(PatchMatch::Correlation);
    const auto fit = smallestClearPatch(scene(), kPicked)->clear;
    ASSERT_TRUE(fit);
    PatchTest correlated = exact;
    correlated.match = PatchMatch::Correlation;
    correlated.patch = fit->patch;
    correlated.confidence = fit->confidence;
    ASSERT_TRUE(realClick(panel->copyButton(PatchForm::OpenCvPython)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().startsWith("Patch test (OpenCV, Correlation)"); }, 5000));
    EXPECT_EQ(clipboardSeenByAnotherProgram().toStdString(), patchFragment(PatchForm::OpenCvPython, correlated));
    EXPECT_FALSE(panel->copyButton(PatchForm::AutoHotkey)->isEnabled());

    // File > Save patch...: the folder typed into its dialog; each kind's file under the
    // name its code uses.
    TempFolder folder;
    const QString into = QString::fromStdString(folder.path().string());
    const int steps = runWithModalSteps([&] { form->ui.ActionSavePatch->trigger(); }, {[&](QWidget* window) {
                                            auto* dialog = qobject_cast<QFileDialog*>(window);
                                            ASSERT_NE(dialog, nullptr);
                                            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                                            ASSERT_NE(name, nullptr);
                                            name->setText(into);
                                            QMetaObject::invokeMethod(dialog, "accept"); // as Return in the name field
                                        }});
    EXPECT_EQ(steps, 1);
    const QString exactName = QString::fromStdString(patchFileName(exact));
    const QString correlatedName = QString::fromStdString(patchFileName(correlated));
    EXPECT_EQ(status(), QString("Patch files saved into %1: %2, %3.").arg(into, exactName, correlatedName));
    for (const PatchTest* t : {&exact, static_cast<const PatchTest*>(&correlated)}) {
        const QImage saved(QString::fromStdString((folder.path() / patchFileName(*t)).string()));
        ASSERT_FALSE(saved.isNull()) << patchFileName(*t);
        EXPECT_EQ(saved.size(), QSize(t->patch.width, t->patch.height));
        EXPECT_EQ(saved.pixelColor(t->patch.point.x, t->patch.point.y), QColor(255, 0, 0));
    }
    // The panel's test file holds the correlation test, as the command line reads it.
    const std::string file = (folder.path() / "patch.json").string();
    patches().saveTestAs(QString::fromStdString(file));
    EXPECT_EQ(status(), "Patch test (Correlation) saved to patch.json.");
    const auto read = readSavedTest(file);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(std::get<PatchTest>(*read), correlated);
    // The command line checks it: unique on the picture, absent where its place moved.
    const std::string same = folder.file("same.png");
    const std::string moved = folder.file("moved.png");
    ASSERT_TRUE(imageOfBitmap(scene()).save(QString::fromStdString(same), "PNG"));
    ASSERT_TRUE(imageOfBitmap(scene(10)).save(QString::fromStdString(moved), "PNG"));
    EXPECT_EQ(checkedByTheCommandLine(file, same), 0);
    EXPECT_EQ(checkedByTheCommandLine(file, moved), 1);
    // A folder that cannot be written: the error names the file.
    const auto shown = collectMessages(
        [&] { runHandler(form.get(), [&] { patches().savePatchesInto(into + "/missing"); }); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains(exactName)) << shown[0].text.toStdString();
}

TEST_F(X11PatchTests, ChecksTheShownPatchTestAgainstAnotherCapture)
{
    if (QStandardPaths::findExecutable("xclip").isEmpty())
        GTEST_SKIP() << "xclip is not installed";
    pick(kPicked);
    ASSERT_TRUE(patchTestKey());
    // The same screen with the picked place moved by 10 pixels, put there by another program.
    TempFolder folder;
    const std::string png = folder.file("moved.png");
    ASSERT_TRUE(imageOfBitmap(scene(10)).save(QString::fromStdString(png), "PNG"));
    ASSERT_EQ(
        QProcess::execute("xclip", {"-selection", "clipboard", "-t", "image/png", "-i", QString::fromStdString(png)}),
        0);
    ASSERT_TRUE(realClick(form->statusText()) && realKey("ctrl+shift+v"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().startsWith("Against"); }, 10000)) << status().toStdString();
    EXPECT_EQ(status(),
              "Against the clipboard's picture: patch test (Exact) matches at 1 place, not at its own: "
              "(60, 60).");
    QApplication::clipboard()->setText("done"); // xclip lets go once another program owns the clipboard
    ASSERT_TRUE(correlationDone());
}

TEST_F(X11PatchTests, CorrelationComesWhileTheWindowAnswersAndALaterPickDropsIt)
{
    form->picture().replace(noise(1920, 1080));
    pick(kPicked);
    ASSERT_TRUE(patchTestKey());
    // The key's handler has returned and the status shows the exact patch, while the
    // correlation is still being worked out: a press is answered meanwhile.
    EXPECT_TRUE(status().endsWith("correlation is being worked out...")) << status().toStdString();
    EXPECT_TRUE(patches().correlating());
    pick({60, 70});
    EXPECT_TRUE(patches().correlating()) << "the correlation ended before the press was answered";
    ASSERT_TRUE(correlationDone());
    QApplication::processEvents();
    // Its result is about the earlier pick: it is dropped, and the status line says so.
    EXPECT_EQ(status(),
              "Patch test: Exact: point at 1, 1 of 3 x 3; Correlation: not worked out: the pick or the "
              "picture changed meanwhile.");
    EXPECT_TRUE(patches().panel()->summary().endsWith("not worked out: the pick or the picture changed meanwhile"))
        << patches().panel()->summary().toStdString();

    // Left alone, it comes.
    ASSERT_TRUE(patchTestKey());
    ASSERT_TRUE(correlationDone());
    EXPECT_TRUE(QTest::qWaitFor([&] { return status().contains("Correlation: point at"); }, 5000))
        << status().toStdString();
}

} // namespace
