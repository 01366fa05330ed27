// The Check menu in the window: the check of the copied and the strict test with its
// status text and marks over Image1, next and previous match, the strict test and nine
// points on the clipboard, the tolerance, and the check against another capture.
#include <QCheckBox>
#include <QClipboard>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <algorithm>

#include "base/messages.h"
#include "check/fragments.h"
#include "drawing/bitmap_image.h"
#include "formats/bmp_codec.h"
#include "snippets/snippets.h"
#include "support/check_scene.h"
#include "support/form_fixture.h"
#include "support/modal_steps.h"
#include "support/png_bytes.h"
#include "support/temp_folder.h"
#include "support/x11_input.h"
#include "widgets/radio_group.h"
#include "window/check_menu.h"

using namespace hexopal;

namespace {

using namespace check_scene;

// Runs the Check menu's commands on a small known scene and compares what they leave behind: the
// status text, the marks over Image1, the clipboard and the picked point. The fixture loads the
// scene with step 2, and a test then follows the order a user must keep: pick a point, run the
// check, then step through its matches or copy a test. A new press, a changed picture or a changed
// setting ends the check, so tests that go on after one pick and check again. Most tests trigger
// the actions directly and answer dialogs through runWithModalSteps; the X11 tests send real
// clicks and keys and have to wait for their effect.
class CheckMenuTest : public FormTest {
protected:
    // The base SetUp goes first, since the lines after it use the form. No point is picked here:
    // CommandsNeedAPick relies on that, and the other tests press for themselves. The two step
    // settings are made before any check, because changing them later would end it.
    void SetUp() override
    {
        FormTest::SetUp();
        form->picture().replace(scene());
        form->ui.CheckBox_sixty->setChecked(true);
        form->ui.RadioGroup_step->setItemIndex(1); // step 2
    }
    void trigger(QAction* action) { action->trigger(); }
    static std::string nameOf(const QAction* a) { return a->objectName().toStdString(); }
    QString status() const { return form->statusText()->text(); }
    QString clipboard() const { return QApplication::clipboard()->text(); }
    // Reads the colour the view paints, marks included, not the picture's own pixel. pixelColor
    // counts device pixels of the grab, so a picture point and its place in the grab agree only at
    // zoom 1 and a screen scale of 1.
    QColor shownAt(Point p) const { return form->image()->grab().toImage().pixelColor(p.x, p.y); }
};

// The two counts differ by kPairOnly. That point is white, not red, yet the copied condition ends
// in "|| c3==... && c4==...", so its last pair of neighbours is enough to pass. The strict test
// turns it down, which leaves kPicked and kCopy: 3 points against 2.
TEST_F(CheckMenuTest, CheckCountsBothTestsAndSaysTheSmallestUniqueStep)
{
    pressImage(kPicked.x, kPicked.y);
    trigger(form->ui.ActionCheckTest);
    // The counts as before, then the robustness figure: kCopy is an exact copy at step 2.
    EXPECT_EQ(status(),
              "Copied test (step 2): 3 points; strict test (step 2): 2 points. Smallest unique step: 1. "
              "Robustness: an exact copy exists elsewhere.");
    // Step 1 singles the point out: then no smaller step is offered. The nearest other
    // point is the grey neighbour 0x808080 among white ones: 128 from red in each channel.
    form->ui.RadioGroup_step->setItemIndex(0);
    trigger(form->ui.ActionCheckTest);
    // Green and blue are 0 in red and 128 in the grey neighbour, so a tolerance of 127 still keeps
    // that point out and 128 would let it in. That makes 127 the largest tolerance at which the
    // picked point stays alone.
    EXPECT_TRUE(status().endsWith("; strict test (step 1): 1 point, only the picked one. Robustness: unique up to "
                                  "tolerance 127."))
        << status().toStdString();
    // "step" unchecked: the copied fragment tests the colour alone.
    form->ui.CheckBox_sixty->setChecked(false);
    trigger(form->ui.ActionCheckTest);
    // With the colour alone tested, the white kPairOnly drops out and the two red points remain.
    // The strict test still names step 1: it takes its step from RadioGroup_step even while the
    // check box is off.
    EXPECT_TRUE(status().startsWith("Copied test (colour only): 2 points; strict test (step 1)"))
        << status().toStdString();
}

// Every command that builds a test from the picked point must stop before it touches the
// clipboard. Stepping to a match needs a check rather than a pick, so it answers with another
// text.
TEST_F(CheckMenuTest, CommandsNeedAPick)
{
    QAction* const needPick[] = {form->ui.ActionCheckTest, form->ui.ActionStrictCpp, form->ui.ActionStrictPython,
                                 form->ui.ActionStrictAutoHotkey, form->ui.ActionNinePoints};
    QApplication::clipboard()->setText("kept");
    for (QAction* action : needPick) {
        // Each round starts from a different text. Without this, the message left by the action
        // before would satisfy the comparison even if this action did nothing.
        form->statusText()->setText("before");
        trigger(action);
        EXPECT_EQ(status(), "Pick a point first: the tests are made from the picked point.") << nameOf(action);
    }
    EXPECT_EQ(clipboard(), "kept");
    trigger(form->ui.ActionNextMatch);
    EXPECT_EQ(status(), "No check of this picture: run Check test first.");
}

TEST_F(CheckMenuTest, AnIconOrMetafileCannotBeCheckedAndKeepsTheClipboard)
{
    pressImage(kPicked.x, kPicked.y);
    // The point is picked while the picture is still a bitmap, so the commands get past the need
    // for a pick and stop at the kind of picture instead.
    form->picture().replace(Graphic{GraphicFormat::Icon, {0, 0, 1, 0}, 16, 16});
    QApplication::clipboard()->setText("kept");
    for (QAction* action : {form->ui.ActionCheckTest, form->ui.ActionStrictCpp, form->ui.ActionStrictPython,
                            form->ui.ActionStrictAutoHotkey, form->ui.ActionNinePoints}) {
        // These commands report through a message box here, not the status text. Exactly one box
        // may come up per command; a second would mean that the error was reported twice.
        const auto shown = collectMessages([&] { trigger(action); });
        ASSERT_EQ(shown.size(), 1u) << nameOf(action);
        EXPECT_EQ(shown[0].text, "Can only modify an image if it contains a bitmap.") << nameOf(action);
    }
    EXPECT_EQ(clipboard(), "kept");
    EXPECT_EQ(form->image()->checkOverlay(), nullptr);
}

TEST_F(CheckMenuTest, MarksAreDrawnOnTheViewNeverIntoThePicture)
{
    pressImage(kPicked.x, kPicked.y);
    // A copy of the bytes, taken before the check. Keeping only a reference to the picture's own
    // bytes would compare them with themselves at the end and could not show a change.
    const std::vector<std::uint8_t> before(form->picture().bitmap()->bytes().begin(),
                                           form->picture().bitmap()->bytes().end());
    trigger(form->ui.ActionCheckTest);
    ASSERT_NE(form->image()->checkOverlay(), nullptr);
    // A thin ring three pixels round each passing point, green where the strict test
    // passes too; the points themselves show their own colours.
    const QColor ringOfPairOnly = shownAt({kPairOnly.x + 3, kPairOnly.y});
    const QColor ringOfCopy = shownAt({kCopy.x + 3, kCopy.y});
    EXPECT_NE(ringOfPairOnly, QColor(Qt::white));
    EXPECT_NE(ringOfCopy, QColor(Qt::white));
    EXPECT_NE(ringOfCopy, ringOfPairOnly); // strict matches stand out
    EXPECT_EQ(shownAt(kCopy), QColor(Qt::red));
    EXPECT_EQ(shownAt(kPairOnly), QColor(Qt::white));
    EXPECT_EQ(shownAt({kPairOnly.x + 2, kPairOnly.y}), QColor(Qt::white)); // inside the ring
    EXPECT_EQ(shownAt({30, 35}), QColor(Qt::white));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), form->picture().bitmap()->bytes().begin()));
}

// Compares the middle of every picture pixel's square on the screen with that pixel's own colour,
// at five zooms, and counts the squares whose middle is painted over.
TEST_F(CheckMenuTest, MarksOfAWeakTestLeaveEveryPixelReadableAtEveryZoom)
{
    // A 48 x 36 picture where a third of the points pass: rings at 1x would cover it
    // all. There a summary takes their place; from 4x each passing pixel's square is
    // outlined on its edge and shows its own colour inside.
    Bitmap b = Bitmap::create(48, 36, PixelFormat::Bits24).value();
    // In each row x + 2y is a multiple of 3 at 16 of the 48 columns, so 36 rows give the 576 red
    // points expected below. The other colours start at 0x204060 and grow by at most 47 + 256 *
    // 35, so none of them comes out as red and adds to the count.
    for (std::int32_t y = 0; y < 36; ++y)
        for (std::int32_t x = 0; x < 48; ++x)
            b.setPixel(x, y, (x + 2 * y) % 3 == 0 ? kRed : static_cast<TColor>(0x204060 + x + 256 * y));
    form->picture().replace(std::move(b));
    form->ui.CheckBox_sixty->setChecked(false);
    pressImage(0, 0);
    trigger(form->ui.ActionCheckTest);
    ASSERT_TRUE(status().startsWith("Copied test (colour only): 576 points")) << status().toStdString();
    const Bitmap& picture = *form->picture().bitmap();
    for (int zoom : {1, 2, 4, 8, 16}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        form->image()->setZoom(zoom);
        const QImage shown = form->image()->grab().toImage();
        int covered = 0;
        for (std::int32_t y = 0; y < 36; ++y)
            for (std::int32_t x = 0; x < 48; ++x) {
                // The middle of the square, away from an outline drawn on its edge. At zoom 4,
                // picture pixel 2 fills positions 8 to 11 and is read at 2 * 4 + 2 = 10; at zoom 1
                // the division gives 0 and the position is the pixel itself.
                const QPoint centre(x * zoom + zoom / 2, y * zoom + zoom / 2);
                covered += shown.pixelColor(centre).rgb() != toQColor(picture.pixel(x, y)).rgb();
            }
        // Only the summary's small box may lie over pixels.
        EXPECT_LT(covered, zoom <= 2 ? 48 * 36 / 4 : 1) << covered << " of " << 48 * 36 << " pixels hidden";
    }
}

TEST_F(CheckMenuTest, MarksCanBeHiddenAndShownAgain)
{
    pressImage(kPicked.x, kPicked.y);
    trigger(form->ui.ActionCheckTest);
    // A place on kCopy's ring where the scene itself is white, so the colour there tells whether
    // the marks are drawn.
    const Point ring{kCopy.x + 3, kCopy.y};
    ASSERT_NE(shownAt(ring), QColor(Qt::white));
    QAction* show = form->ui.ActionShowMarks;
    ASSERT_TRUE(show->isCheckable());
    ASSERT_TRUE(show->isChecked());
    // Triggering a checkable action also flips its check mark, so this call hides the marks and
    // the same call further down shows them again.
    show->trigger();
    EXPECT_EQ(shownAt(ring), QColor(Qt::white));
    // Hidden marks stay hidden for the next check; the check itself still stands.
    trigger(form->ui.ActionCheckTest);
    EXPECT_EQ(shownAt(ring), QColor(Qt::white));
    trigger(form->ui.ActionNextMatch);
    // The check starts at the picked point, which is match 1, so one step leads to match 2.
    // Getting there shows that hiding the marks did not throw the list of matches away.
    EXPECT_TRUE(status().startsWith("Match 2 of 3")) << status().toStdString();
    show->trigger();
    EXPECT_NE(shownAt(ring), QColor(Qt::white));
}

TEST_F(CheckMenuTest, MarksGoAfterTheNextPressAPictureChangeOrAFill)
{
    pressImage(kPicked.x, kPicked.y);
    trigger(form->ui.ActionCheckTest);
    trigger(form->ui.ActionNextMatch); // a pick by the command keeps them
    EXPECT_NE(form->image()->checkOverlay(), nullptr);
    // The press at (5, 5) differs from the command before it only in who picks: the command moves
    // within the check's own matches, while a press asks about a new point, which the old marks
    // say nothing about.
    pressImage(5, 5);
    EXPECT_EQ(form->image()->checkOverlay(), nullptr);
    EXPECT_EQ(shownAt(kPairOnly), QColor(Qt::white));

    pressImage(kPicked.x, kPicked.y);
    trigger(form->ui.ActionCheckTest);
    form->ui.BitBtn12->click(); // "Clear image"
    EXPECT_EQ(form->image()->checkOverlay(), nullptr);
    // The matches go together with the marks. Had only the overlay been taken away, this command
    // would pick a point found in the picture as it was before the fill.
    trigger(form->ui.ActionNextMatch);
    EXPECT_EQ(status(), "No check of this picture: run Check test first.");

    form->picture().replace(scene());
    pressImage(kPicked.x, kPicked.y);
    trigger(form->ui.ActionCheckTest);
    // The new picture has the same pixels as the old one, and the marks still go: the change
    // itself ends the check, whether or not any colour differs.
    form->picture().replace(scene());
    EXPECT_EQ(form->image()->checkOverlay(), nullptr);
}

// Column order means by x first: 20, 40, 50. Going row by row would start at kCopy, whose y of 10
// is the smallest, and give other match numbers. The steps pass the end of the list once forwards,
// from 3 to 1, and once backwards, from 1 to 3.
TEST_F(CheckMenuTest, NextAndPreviousPickMatchesColumnByColumnAndGoRound)
{
    pressImage(kPicked.x, kPicked.y);
    trigger(form->ui.ActionCheckTest);
    struct Step {
        QAction* action;
        Point at;
        const char* status;
    };
    const Step steps[] = {
        {form->ui.ActionNextMatch, kCopy, "Match 2 of 3 at X 40, Y 10; the strict test passes here too."},
        {form->ui.ActionNextMatch, kPairOnly, "Match 3 of 3 at X 50, Y 30; the strict test fails here."},
        {form->ui.ActionNextMatch, kPicked, "Match 1 of 3 at X 20, Y 20; the strict test passes here too."},
        {form->ui.ActionPreviousMatch, kPairOnly, "Match 3 of 3 at X 50, Y 30; the strict test fails here."},
        {form->ui.ActionPreviousMatch, kCopy, "Match 2 of 3 at X 40, Y 10; the strict test passes here too."},
    };
    for (const Step& s : steps) {
        trigger(s.action);
        EXPECT_EQ(status(), s.status);
        // Picked as a press would: readouts, recorded point and grid.
        EXPECT_EQ(form->ui.Edit_x->text(), QString::number(s.at.x));
        EXPECT_EQ(form->ui.Edit_y->text(), QString::number(s.at.y));
        // The recorded point is compared as well as the edit fields, so a command that only
        // rewrote the readouts would not pass.
        EXPECT_EQ(LastPickX, s.at.x);
        EXPECT_EQ(LastPickY, s.at.y);
        EXPECT_EQ(form->ui.cell({5, 5})->brushColour(), form->picture().bitmap()->pixel(s.at.x, s.at.y));
    }
}

// Only two pixels of the large picture are red, at opposite ends. The step is switched off so that
// the copied test looks at the colour alone; with it on, white neighbours could satisfy its last
// pair at white points too and the next match would not be the far one.
TEST_F(CheckMenuTest, AFarMatchIsScrolledIntoView)
{
    Bitmap b = Bitmap::create(1024, 768, PixelFormat::Bits24).value();
    b.fill({0, 0, 1024, 768}, kWhite);
    b.setPixel(3, 3, kRed);
    b.setPixel(1000, 700, kRed);
    form->picture().replace(std::move(b));
    form->ui.CheckBox_sixty->setChecked(false);
    // The window has to be shown before the match is picked, so that the scroll box has a laid-out
    // viewport to scroll and to measure against.
    form->show();
    pressImage(3, 3);
    trigger(form->ui.ActionCheckTest);
    trigger(form->ui.ActionNextMatch);
    EXPECT_EQ(form->ui.Edit_x->text(), "1000");
    QScrollArea* box = form->scrollBox();
    // Maps the match from the view into the viewport. The result already includes the scrolling,
    // so lying inside the viewport's rectangle means that the point can be seen.
    const QPoint shown = form->image()->mapTo(box->viewport(), QPoint(1000, 700));
    EXPECT_TRUE(box->viewport()->rect().contains(shown)) << shown.x() << ", " << shown.y();
}

TEST_F(CheckMenuTest, StrictTestsAndNinePointsGoToTheClipboard)
{
    pressImage(kPicked.x, kPicked.y);
    // The same pattern the commands should have read: the picked point, its colour and step 2,
    // straight from the picture. The expected texts are built from it by the fragment functions,
    // so the loop checks that each action uses the right function and values, and the fixed text
    // after it checks the actual wording.
    const PointPattern p = readPattern(*form->picture().bitmap(), kPicked, kRed, 2);
    const std::pair<QAction*, std::string> copies[] = {
        {form->ui.ActionStrictCpp, strictCppFragment(p)},
        {form->ui.ActionStrictPython, strictPythonFragment(p, kPlace)},
        {form->ui.ActionStrictAutoHotkey, strictAutoHotkeyFragment(p, kPlace)},
        {form->ui.ActionNinePoints, ninePointsData(p, kPlace)},
    };
    for (const auto& [action, expected] : copies) {
        trigger(action);
        EXPECT_EQ(clipboard().toStdString(), expected) << nameOf(action);
    }
    // The colour number keeps red in its low byte, so red is 255 while its web form is #FF0000.
    // The second point lies one step of 2 up and to the left, at (18, 18); 1052688 is 0x101010.
    EXPECT_TRUE(clipboard().startsWith("20, 20, 255, #FF0000\n18, 18, 1052688, #101010\n"));
    // The copy button beside Y keeps its own text.
    form->ui.BitBtn11->click();
    EXPECT_TRUE(
        clipboard().contains(" || c3==Image1->Canvas->Pixels[x+sz][y-sz] && c4==Image1->Canvas->Pixels[x-sz][y]\n"));
    // This piece of text tells the two apart: the copy button's fragment must not have turned into
    // the strict one.
    EXPECT_FALSE(clipboard().contains("int x=cx"));
}

// For a picture grabbed from the screen, a script needs screen positions, while the C++ form reads
// Image1's canvas and needs the picture's own. So strictCppFragment takes no place and the other
// functions do.
TEST_F(CheckMenuTest, AGrabbedPictureGivesTheScreenFormsItsPlaceAndTheCppItsOwnPoints)
{
    form->picture().setScreenOrigin(Point{1500, 900});
    pressImage(kPicked.x, kPicked.y);
    const PointPattern p = readPattern(*form->picture().bitmap(), kPicked, kRed, 2);
    // Where the grab's top left corner was on the screen, followed by the picture's size of 60 x
    // 40.
    const ScreenPlace grabbed{{1500, 900}, 60, 40};
    const std::pair<QAction*, std::string> copies[] = {
        {form->ui.ActionStrictCpp, strictCppFragment(p)},
        {form->ui.ActionStrictPython, strictPythonFragment(p, grabbed)},
        {form->ui.ActionStrictAutoHotkey, strictAutoHotkeyFragment(p, grabbed)},
        {form->ui.ActionStrictPyautogui, strictPyautoguiFragment(p, grabbed)},
        {form->ui.ActionNinePoints, ninePointsData(p, grabbed)},
    };
    for (const auto& [action, expected] : copies) {
        trigger(action);
        EXPECT_EQ(clipboard().toStdString(), expected) << nameOf(action);
    }
    // The origin is added to every point: 1500 + 20 and 900 + 20 for the picked one, 1518 and 918
    // for the neighbour a step of 2 before it.
    EXPECT_TRUE(clipboard().startsWith("1520, 920, 255, #FF0000\n1518, 918, 1052688, #101010\n"));
}

TEST_F(CheckMenuTest, MenuItemsHaveShortcutsAndTipsInTheStatusLine)
{
    form->show();
    QMenu* menu = form->ui.Check1;
    ASSERT_NE(menu, nullptr);
    menu->popup(form->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    for (QAction* a : menu->actions()) {
        // Separators have neither shortcut nor tip and would fail the checks below.
        if (a->isSeparator())
            continue;
        EXPECT_FALSE(a->shortcut().isEmpty()) << a->text().toStdString();
        EXPECT_GE(a->statusTip().size(), 30) << a->text().toStdString();
        menu->setActiveAction(a); // as the pointer or the arrow keys highlight it
        // A highlighted item sends its tip to the window's status bar as a passing message, which
        // is what currentMessage returns. It is not the label that status() reads.
        EXPECT_EQ(form->statusBar()->currentMessage(), a->statusTip()) << a->text().toStdString();
    }
    menu->close();
}

namespace {

// The scene with every channel moved up by `by` (white stays white): the same screen
// under another theme.
Bitmap sceneShiftedBy(int by)
{
    Bitmap b = scene();
    for (std::int32_t y = 0; y < b.height(); ++y)
        for (std::int32_t x = 0; x < b.width(); ++x) {
            const TColor c = b.pixel(x, y);
            // The sum is an int, so it is cut off at 255 before it goes back into a byte: 250 + 10
            // gives 255 instead of wrapping round to 4. With a shift of 10, red (255, 0, 0)
            // becomes (255, 10, 10) and 0x101010 becomes 0x1A1A1A, so no channel moves further
            // than 10.
            const auto up = [by](std::uint8_t v) { return static_cast<std::uint8_t>(std::min(v + by, 255)); };
            b.setPixel(x, y, makeTColor(up(redOf(c)), up(greenOf(c)), up(blueOf(c))));
        }
    return b;
}

// Chooses the tolerance in its dialog, or cancels it.
ModalStep chooseTolerance(int tolerance)
{
    // The tolerance is captured by value, because the step runs only when the dialog has opened,
    // after chooseTolerance has returned.
    return [tolerance](QWidget* window) {
        auto* dialog = qobject_cast<QInputDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->setIntValue(tolerance);
        dialog->accept();
    };
}

} // namespace

class CheckTolerance : public CheckMenuTest {
protected:
    void setTolerance(int tolerance)
    {
        // The action does not return while its dialog is open, so the step that answers it has to
        // be handed over beforehand. The result is the number of steps that ran: 1 shows that the
        // dialog really came up.
        EXPECT_EQ(runWithModalSteps([&] { trigger(form->ui.ActionTolerance); }, {chooseTolerance(tolerance)}), 1);
    }
};

TEST_F(CheckTolerance, ShowsInTheStatusAndTheCheckCountsTheStrictTestWithinIt)
{
    pressImage(kPicked.x, kPicked.y);
    setTolerance(16);
    EXPECT_EQ(status(), "Tolerance of the strict test: 16 in each of red, green and blue.");
    EXPECT_EQ(form->checkMenu().tolerance(), 16);
    trigger(form->ui.ActionCheckTest);
    EXPECT_EQ(status(),
              "Copied test (step 2): 3 points; strict test (step 2, tolerance 16): 2 points. Smallest unique "
              "step: 1. Robustness: an exact copy exists elsewhere.");
    // A cancelled dialog keeps the tolerance; back at 0 the texts are those without one.
    EXPECT_EQ(runWithModalSteps([&] { trigger(form->ui.ActionTolerance); }, {cancelDialog()}), 1);
    EXPECT_EQ(form->checkMenu().tolerance(), 16);
    setTolerance(0);
    trigger(form->ui.ActionCheckTest);
    EXPECT_EQ(status(),
              "Copied test (step 2): 3 points; strict test (step 2): 2 points. Smallest unique step: 1. "
              "Robustness: an exact copy exists elsewhere.");
}

TEST_F(CheckTolerance, TheCopiedTestsUseTheToleranceAndPyautoguiHasItsOwnCommand)
{
    pressImage(kPicked.x, kPicked.y);
    PointPattern p = readPattern(*form->picture().bitmap(), kPicked, kRed, 2);
    trigger(form->ui.ActionStrictPyautogui);
    EXPECT_EQ(clipboard().toStdString(), strictPyautoguiFragment(p, kPlace));
    EXPECT_EQ(status(), "Strict test (pyautogui) copied to the clipboard.");
    setTolerance(9);
    // Only the tolerance changes in the pattern; the point, colours and step read above still
    // hold, because setting the tolerance leaves the pick in place.
    p.tolerance = 9;
    const std::pair<QAction*, std::string> copies[] = {
        {form->ui.ActionStrictCpp, strictCppFragment(p)},
        {form->ui.ActionStrictPython, strictPythonFragment(p, kPlace)},
        {form->ui.ActionStrictAutoHotkey, strictAutoHotkeyFragment(p, kPlace)},
        {form->ui.ActionStrictPyautogui, strictPyautoguiFragment(p, kPlace)},
        {form->ui.ActionNinePoints, ninePointsData(p, kPlace)},
    };
    for (const auto& [action, expected] : copies) {
        trigger(action);
        EXPECT_EQ(clipboard().toStdString(), expected) << action->objectName().toStdString();
        EXPECT_TRUE(clipboard().contains("9")) << action->objectName().toStdString();
    }
}

TEST_F(CheckTolerance, ResultsEndWhenStepStepsOrToleranceChange)
{
    // The changes are not undone between rounds, so each must alter something the ones before it
    // left alone. The last one reads the tolerance when it runs and adds 4; a fixed number could
    // match the current one and change nothing.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"step unchecked", [&] { form->ui.CheckBox_sixty->setChecked(false); }},
        {"another Steps", [&] { form->ui.RadioGroup_step->setItemIndex(3); }},
        {"another tolerance", [&] { setTolerance(form->checkMenu().tolerance() + 4); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // Each round picks and checks again, since the change in the round before ended that
        // check.
        pressImage(kPicked.x, kPicked.y);
        trigger(form->ui.ActionCheckTest);
        ASSERT_NE(form->image()->checkOverlay(), nullptr);
        change();
        EXPECT_EQ(form->image()->checkOverlay(), nullptr);
        EXPECT_NE(status().left(12), "Copied test "); // the old counts are gone
        trigger(form->ui.ActionNextMatch);
        EXPECT_EQ(status(), "No check of this picture: run Check test first.");
    }
    // The same tolerance again changes nothing.
    pressImage(kPicked.x, kPicked.y);
    trigger(form->ui.ActionCheckTest);
    // The dialog is opened and accepted with the value it already had. Only a real change of the
    // tolerance may end the check.
    setTolerance(form->checkMenu().tolerance());
    EXPECT_NE(form->image()->checkOverlay(), nullptr);
}

TEST_F(CheckTolerance, ANewPickOrPictureSaysTheCheckEndedInPlaceOfItsCounts)
{
    const QString ended = QString::fromLatin1(kCheckEnded);
    pressImage(kPicked.x, kPicked.y);
    trigger(form->ui.ActionCheckTest);
    // (5, 5) is not one of the matches. The press ends the check, and the counts, which no longer
    // describe the picked point, give way to the text saying so.
    pressImage(5, 5);
    EXPECT_EQ(status(), ended);
    // So does the text of a step through the matches.
    pressImage(kPicked.x, kPicked.y);
    trigger(form->ui.ActionCheckTest);
    trigger(form->ui.ActionNextMatch);
    pressImage(5, 5);
    EXPECT_EQ(status(), ended);
    // A picture change ends it too.
    pressImage(kPicked.x, kPicked.y);
    trigger(form->ui.ActionCheckTest);
    form->ui.BitBtn12->click(); // "Clear image"
    EXPECT_EQ(status(), ended);
    // A status text the check did not write stays.
    form->picture().replace(scene());
    pressImage(kPicked.x, kPicked.y);
    trigger(form->ui.ActionCheckTest);
    // This command writes its own line over the counts. The press that follows still ends the
    // check but has to leave that line alone, because it is not the check's text.
    trigger(form->ui.ActionStrictCpp);
    pressImage(5, 5);
    EXPECT_EQ(status(), "Strict test (C++) copied to the clipboard.");
}

TEST_F(CheckTolerance, ChecksAgainstAnotherPictureFileOrTheClipboardWithoutShowingIt)
{
    TempFolder folder;
    const std::string same = folder.write("same.bmp", encodeBmp(scene()));
    // The shift moves no channel by more than 10, so this file separates the two tolerances tried
    // below: at 9 the test passes nowhere, at 10 it finds both points again.
    const std::string themed = folder.write("themed.bmp", encodeBmp(sceneShiftedBy(10)));
    Bitmap blank = Bitmap::create(60, 40, PixelFormat::Bits24).value();
    blank.fill({0, 0, 60, 40}, kWhite);
    const std::string without = folder.write("without.bmp", encodeBmp(blank));
    pressImage(kPicked.x, kPicked.y);
    // The revision is noted after the press and compared after the checks. An equal number shows
    // that the other picture was read without being put in place of the shown one.
    const std::uint64_t revision = form->picture().revision();
    const struct {
        const std::string& file;
        int tolerance;
        const char* status;
    } cases[] = {
        {same, 0,
         "Against same.bmp: strict test (step 2) passes at 2 points, the picked one among them: (20, 20), (40, 10)."},
        {without, 0, "Against without.bmp: strict test (step 2) passes nowhere."},
        {themed, 9, "Against themed.bmp: strict test (step 2, tolerance 9) passes nowhere."},
        {themed, 10,
         "Against themed.bmp: strict test (step 2, tolerance 10) passes at 2 points, the picked one among them: (20, "
         "20), (40, 10)."},
    };
    for (const auto& c : cases) {
        // Set in every round, also where the value stays the same, so that a case does not depend
        // on the one before it. The last round leaves 10 behind, and the clipboard check after the
        // loop uses it.
        setTolerance(c.tolerance);
        const int steps = runWithModalSteps([&] { trigger(form->ui.ActionCheckAgainstPicture); },
                                            {typeFileName(QString::fromStdString(c.file))});
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(status(), c.status);
    }
    EXPECT_EQ(form->picture().revision(), revision);
    // The clipboard's picture, as a screenshot tool leaves it.
    QApplication::clipboard()->setImage(imageOfBitmap(sceneShiftedBy(10)));
    trigger(form->ui.ActionCheckAgainstClipboard);
    EXPECT_EQ(status(),
              "Against the clipboard's picture: strict test (step 2, tolerance 10) passes at 2 points, the "
              "picked one among them: (20, 20), (40, 10).");
    EXPECT_EQ(form->picture().revision(), revision);
    // Without a picture there, the paste's own error.
    QApplication::clipboard()->setText("text");
    const auto shown = collectMessages([&] { trigger(form->ui.ActionCheckAgainstClipboard); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "The clipboard holds no image.");
}

// Real presses and keys through the X server.
using X11CheckMenu = CheckMenuTest;

TEST_F(X11CheckMenu, KeysCheckAndStepThroughMatches)
{
    // Decided before the window is shown: without the program there is no way to send real input,
    // and the test counts as skipped, not failed.
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    form->show();
    form->activateWindow();
    // The X server sends keys to the window that has the keyboard, so nothing may be typed before
    // this window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const auto xdotool = [](const QStringList& args) {
        QProcess p;
        p.start("xdotool", args);
        // False if the program does not start, runs longer than ten seconds or ends with an error.
        return p.waitForFinished(10000) && p.exitCode() == 0;
    };
    const QPoint at = form->image()->mapToGlobal(QPoint(kPicked.x, kPicked.y));
    ASSERT_TRUE(xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"}));
    // xdotool may be done before the press has reached this program. The wait handles events until
    // the readout shows it; pressing Ctrl+T at once could check without a pick.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ui.Edit_x->text() == "20"; }, 5000));
    ASSERT_TRUE(xdotool({"key", "ctrl+t"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().startsWith("Copied test (step 2): 3 points;"); }, 5000))
        << status().toStdString();
    ASSERT_TRUE(xdotool({"key", "F3"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->ui.Edit_x->text() == "40"; }, 5000));
    ASSERT_TRUE(xdotool({"key", "shift+F3"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->ui.Edit_x->text() == "20"; }, 5000));
    EXPECT_EQ(status(), "Match 1 of 3 at X 20, Y 20; the strict test passes here too.");
}

namespace {

// Real keys into a dialog that the action opens: waits until the X server gives it the
// keyboard, sends the keys, and waits until it has closed.
ModalStep keysIntoDialog(const QStringList& keys, const QString& typed = {})
{
    // Keys and text are captured by value, since the step runs later, when the dialog is open. The
    // assertions inside leave only this step, not the test that uses it.
    return [keys, typed](QWidget* dialog) {
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->focusWidget() != nullptr; }, 5000));
        ASSERT_TRUE(waitForKeyboard(dialog->focusWidget())) << "the dialog never had the keyboard";
        // Selects what the field already holds, so the typed text replaces it. Without this,
        // typing 16 would add to the number that is there.
        ASSERT_TRUE(realKey(QStringLiteral("ctrl+a")));
        if (!typed.isEmpty()) {
            ASSERT_TRUE(realType(typed));
            // A file dialog's completion comes up as the name is typed; Return then takes the
            // name. Other dialogs have none: the wait then ends without it.
            static_cast<void>(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
        }
        for (const QString& key : keys)
            ASSERT_TRUE(realKey(key));
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 10000)) << "the keys did not close it";
    };
}

} // namespace

class X11CheckCaptures : public CheckMenuTest {
protected:
    void SetUp() override
    {
        if (!haveXdotool())
            GTEST_SKIP() << "xdotool is not installed";
        // Called only once xdotool is known to be there, so a skipped test builds no window. The
        // real click below then picks kPicked for every test of this class, which is why none of
        // them presses the image itself.
        CheckMenuTest::SetUp();
        ASSERT_TRUE(showActive());
        ASSERT_TRUE(realClick(form->image(), QPoint(kPicked.x, kPicked.y)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->ui.Edit_x->text() == "20"; }, 5000));
    }
    // Presses the keys of a command and waits until the status text starts so. A press
    // on the status text first gives the window the keyboard, as a closed dialog may
    // have left it nowhere.
    bool command(const QString& keys, const QString& statusStart, std::vector<ModalStep> steps = {})
    {
        // With no steps given, the command is expected to open no dialog. The wait ends at once if
        // the status already starts with the wanted text, so a caller must see to it that the text
        // before the command begins differently.
        runWithModalSteps(
            [&] {
                // The caller checks the status afterwards.
                if (realClick(form->statusText()) && realKey(keys))
                    static_cast<void>(QTest::qWaitFor([&] { return status().startsWith(statusStart); }, 10000));
            },
            std::move(steps));
        return status().startsWith(statusStart);
    }
};

TEST_F(X11CheckCaptures, ToleranceTypedIntoItsDialogShowsInTheCheck)
{
    ASSERT_TRUE(command("ctrl+shift+t", "Tolerance of", {keysIntoDialog({"Return"}, "16")})) << status().toStdString();
    EXPECT_EQ(status(), "Tolerance of the strict test: 16 in each of red, green and blue.");
    ASSERT_TRUE(command("ctrl+t", "Copied test")) << status().toStdString();
    EXPECT_EQ(status(),
              "Copied test (step 2): 3 points; strict test (step 2, tolerance 16): 2 points. Smallest unique "
              "step: 1. Robustness: an exact copy exists elsewhere.");
    // Escape leaves the tolerance as it was. The command is over once its dialog has
    // come and the keys have gone into it.
    bool dialogDone = false;
    // Types 200 and then leaves with Escape, so the tolerance staying at 16 shows that the typed
    // number was dropped. command() does not fit here: a cancelled dialog promises no new status
    // text to wait for, so the flag set after the keys takes its place.
    const ModalStep escape = keysIntoDialog({"Escape"}, "200");
    const int steps = runWithModalSteps(
        [&] {
            if (realClick(form->statusText()) && realKey("ctrl+shift+t"))
                static_cast<void>(QTest::qWaitFor([&] { return dialogDone; }, 10000));
        },
        {[&](QWidget* dialog) {
            escape(dialog);
            dialogDone = true;
        }});
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(form->checkMenu().tolerance(), 16);
}

TEST_F(X11CheckCaptures, ChecksAgainstAFileAndTheClipboardsPicture)
{
    TempFolder folder;
    const std::string themed = folder.write("themed.bmp", encodeBmp(sceneShiftedBy(10)));
    // The tolerance is still 0 here, so the shift of 10 is enough to make every point fail.
    ASSERT_TRUE(command("ctrl+shift+o", "Against", {keysIntoDialog({"Return"}, QString::fromStdString(themed))}))
        << status().toStdString();
    EXPECT_EQ(status(), "Against themed.bmp: strict test (step 2) passes nowhere.");

    // The same theme's capture on the clipboard, put there by another program.
    if (QStandardPaths::findExecutable("xclip").isEmpty())
        GTEST_SKIP() << "xclip is not installed";
    const std::string png = folder.file("themed.png");
    ASSERT_TRUE(imageOfBitmap(sceneShiftedBy(10)).save(QString::fromStdString(png), "PNG"));
    ASSERT_EQ(
        QProcess::execute("xclip", {"-selection", "clipboard", "-t", "image/png", "-i", QString::fromStdString(png)}),
        0);
    // Raises the tolerance to exactly the shift. It also puts another text in the status line, so
    // the wait for "Against" in the next command cannot be met by the result of the file check.
    ASSERT_TRUE(command("ctrl+shift+t", "Tolerance of", {keysIntoDialog({"Return"}, "10")}));
    ASSERT_TRUE(command("ctrl+shift+v", "Against")) << status().toStdString();
    EXPECT_EQ(status(),
              "Against the clipboard's picture: strict test (step 2, tolerance 10) passes at 2 points, the "
              "picked one among them: (20, 20), (40, 10).");
    QApplication::clipboard()->setText("done"); // xclip lets go once another program owns the clipboard
}

TEST_F(X11CheckCaptures, AtToleranceZeroTheCopiedTextsAreUnchanged)
{
    if (QStandardPaths::findExecutable("xclip").isEmpty())
        GTEST_SKIP() << "xclip is not installed";
    // Read directly from the picture at the point SetUp clicked, with the tolerance left as
    // readPattern gives it. The expected texts therefore do not pass through the commands being
    // tested.
    const PointPattern p = readPattern(*form->picture().bitmap(), kPicked, kRed, 2);
    const struct {
        const char* keys;
        const char* status;
        std::string text;
    } copies[] = {
        {"ctrl+shift+c", "Strict test (C++)", strictCppFragment(p)},
        {"ctrl+shift+p", "Strict test (Python)", strictPythonFragment(p, kPlace)},
        {"ctrl+shift+a", "Strict test (AutoHotkey)", strictAutoHotkeyFragment(p, kPlace)},
        {"ctrl+shift+d", "The nine points", ninePointsData(p, kPlace)},
        {"ctrl+shift+y", "Strict test (pyautogui)", strictPyautoguiFragment(p, kPlace)},
    };
    for (const auto& c : copies) {
        // Empties the status first, so that the wait inside command() ends only when this command
        // has written its own line, and the clipboard is read after the copy.
        form->statusText()->clear();
        ASSERT_TRUE(command(c.keys, c.status)) << c.keys;
        EXPECT_EQ(clipboardSeenByAnotherProgram().toStdString(), c.text) << c.keys;
    }
    // The exact texts, as the core's own tests pin them.
    EXPECT_TRUE(strictCppFragment(p).find("&& c1==Image1->Canvas->Pixels[x-sz][y-sz]") != std::string::npos);
    EXPECT_TRUE(ninePointsData(p, kPlace).starts_with("20, 20, 255, #FF0000\n"));
}

} // namespace
