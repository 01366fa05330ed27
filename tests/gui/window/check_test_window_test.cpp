// The Check menu in the window: the check of the copied and the strict test with its
// status text and marks over Image1, next and previous match, and the strict test
// and nine points on the clipboard.
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>

#include "check/fragments.h"
#include "snippets/snippets.h"
#include "support/form_fixture.h"
#include "widgets/radio_group.h"

using namespace hexopal;

namespace {

constexpr TColor kRed = 255;
constexpr Point kPicked{20, 20};
constexpr Point kCopy{40, 10}; // the picked neighbourhood at step 2, but not at step 1
constexpr Point kPairOnly{50, 30}; // only c1 and c2 of it, so only the copied if passes

// A white 60 x 40 picture: a red point with eight neighbours of their own colours at
// step 2, copied whole to kCopy and in part to kPairOnly.
Bitmap scene()
{
    Bitmap b = Bitmap::create(60, 40, PixelFormat::Bits24).value();
    b.fill({0, 0, 60, 40}, kWhite);
    const auto around = stepNeighbours(kPicked, 2);
    const auto copy = stepNeighbours(kCopy, 2);
    const auto pair = stepNeighbours(kPairOnly, 2);
    for (std::size_t i = 0; i < 8; ++i) {
        const TColor c = 0x101010 * static_cast<TColor>(i + 1);
        b.setPixel(around[i].x, around[i].y, c);
        b.setPixel(copy[i].x, copy[i].y, c);
        if (i < 2)
            b.setPixel(pair[i].x, pair[i].y, c);
    }
    b.setPixel(kPicked.x, kPicked.y, kRed);
    b.setPixel(kCopy.x, kCopy.y, kRed);
    b.setPixel(kCopy.x + 1, kCopy.y, 0); // its step-1 neighbour on the right differs
    return b;
}

class CheckMenu : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        form->picture().replace(scene());
        form->control<QCheckBox>("CheckBox_sixty")->setChecked(true);
        form->control<RadioGroup>("RadioGroup_step")->setItemIndex(1); // step 2
    }
    void trigger(const char* action) { form->action(action)->trigger(); }
    QString status() const { return form->statusText()->text(); }
    QString clipboard() const { return QApplication::clipboard()->text(); }
    QColor shownAt(Point p) const { return form->image()->grab().toImage().pixelColor(p.x, p.y); }
};

TEST_F(CheckMenu, CheckCountsBothTestsAndSaysTheSmallestUniqueStep)
{
    pressImage(kPicked.x, kPicked.y);
    trigger("ActionCheckTest");
    EXPECT_EQ(status(), "Copied test (step 2): 3 points; strict test (step 2): 2 points. Smallest unique step: 1.");
    // Step 1 singles the point out: then no smaller step is offered.
    form->control<RadioGroup>("RadioGroup_step")->setItemIndex(0);
    trigger("ActionCheckTest");
    EXPECT_TRUE(status().endsWith("; strict test (step 1): 1 point, only the picked one.")) << status().toStdString();
    // "step" unchecked: the copied fragment tests the colour alone.
    form->control<QCheckBox>("CheckBox_sixty")->setChecked(false);
    trigger("ActionCheckTest");
    EXPECT_TRUE(status().startsWith("Copied test (colour only): 2 points; strict test (step 1)"))
        << status().toStdString();
}

TEST_F(CheckMenu, CommandsNeedAPick)
{
    const char* needPick[] = {"ActionCheckTest", "ActionStrictCpp", "ActionStrictPython", "ActionStrictAutoHotkey",
                              "ActionNinePoints"};
    QApplication::clipboard()->setText("kept");
    for (const char* action : needPick) {
        form->statusText()->setText("before");
        trigger(action);
        EXPECT_EQ(status(), "Pick a point first: the tests are made from the picked point.") << action;
    }
    EXPECT_EQ(clipboard(), "kept");
    trigger("ActionNextMatch");
    EXPECT_EQ(status(), "No check of this picture: run Check test first.");
}

TEST_F(CheckMenu, AnIconOrMetafileCannotBeCheckedAndKeepsTheClipboard)
{
    pressImage(kPicked.x, kPicked.y);
    form->picture().replace(Graphic{GraphicFormat::Icon, {0, 0, 1, 0}, 16, 16});
    QApplication::clipboard()->setText("kept");
    for (const char* action :
         {"ActionCheckTest", "ActionStrictCpp", "ActionStrictPython", "ActionStrictAutoHotkey", "ActionNinePoints"}) {
        const auto shown = collectMessages([&] { trigger(action); });
        ASSERT_EQ(shown.size(), 1u) << action;
        EXPECT_EQ(shown[0].text, "Can only modify an image if it contains a bitmap.") << action;
    }
    EXPECT_EQ(clipboard(), "kept");
    EXPECT_EQ(form->image()->checkOverlay(), nullptr);
}

TEST_F(CheckMenu, MarksAreDrawnOnTheViewNeverIntoThePicture)
{
    pressImage(kPicked.x, kPicked.y);
    const std::vector<std::uint8_t> before(form->picture().bitmap()->bytes().begin(),
                                           form->picture().bitmap()->bytes().end());
    trigger("ActionCheckTest");
    ASSERT_NE(form->image()->checkOverlay(), nullptr);
    // Passing points are tinted on screen; the picture's bytes are as they were.
    EXPECT_NE(shownAt(kPairOnly), QColor(Qt::white));
    EXPECT_NE(shownAt(kCopy), QColor(Qt::red));
    EXPECT_NE(shownAt(kCopy), shownAt(kPairOnly)); // strict matches stand out
    EXPECT_EQ(shownAt({30, 35}), QColor(Qt::white));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), form->picture().bitmap()->bytes().begin()));
}

TEST_F(CheckMenu, MarksGoAfterTheNextPressAPictureChangeOrAFill)
{
    pressImage(kPicked.x, kPicked.y);
    trigger("ActionCheckTest");
    trigger("ActionNextMatch"); // a pick by the command keeps them
    EXPECT_NE(form->image()->checkOverlay(), nullptr);
    pressImage(5, 5);
    EXPECT_EQ(form->image()->checkOverlay(), nullptr);
    EXPECT_EQ(shownAt(kPairOnly), QColor(Qt::white));

    pressImage(kPicked.x, kPicked.y);
    trigger("ActionCheckTest");
    form->control<QPushButton>("BitBtn12")->click(); // "Clear image"
    EXPECT_EQ(form->image()->checkOverlay(), nullptr);
    trigger("ActionNextMatch");
    EXPECT_EQ(status(), "No check of this picture: run Check test first.");

    form->picture().replace(scene());
    pressImage(kPicked.x, kPicked.y);
    trigger("ActionCheckTest");
    form->picture().replace(scene());
    EXPECT_EQ(form->image()->checkOverlay(), nullptr);
}

TEST_F(CheckMenu, NextAndPreviousPickMatchesColumnByColumnAndGoRound)
{
    pressImage(kPicked.x, kPicked.y);
    trigger("ActionCheckTest");
    struct Step {
        const char* action;
        Point at;
        const char* status;
    };
    const Step steps[] = {
        {"ActionNextMatch", kCopy, "Match 2 of 3 at X 40, Y 10; the strict test passes here too."},
        {"ActionNextMatch", kPairOnly, "Match 3 of 3 at X 50, Y 30; the strict test fails here."},
        {"ActionNextMatch", kPicked, "Match 1 of 3 at X 20, Y 20; the strict test passes here too."},
        {"ActionPreviousMatch", kPairOnly, "Match 3 of 3 at X 50, Y 30; the strict test fails here."},
        {"ActionPreviousMatch", kCopy, "Match 2 of 3 at X 40, Y 10; the strict test passes here too."},
    };
    for (const Step& s : steps) {
        trigger(s.action);
        EXPECT_EQ(status(), s.status);
        // Picked as a press would: readouts, recorded point and grid.
        EXPECT_EQ(text("Edit_x"), QString::number(s.at.x));
        EXPECT_EQ(text("Edit_y"), QString::number(s.at.y));
        EXPECT_EQ(LastPickX, s.at.x);
        EXPECT_EQ(LastPickY, s.at.y);
        EXPECT_EQ(form->cell({5, 5})->brushColour(), form->picture().bitmap()->pixel(s.at.x, s.at.y));
    }
}

TEST_F(CheckMenu, AFarMatchIsScrolledIntoView)
{
    Bitmap b = Bitmap::create(1024, 768, PixelFormat::Bits24).value();
    b.fill({0, 0, 1024, 768}, kWhite);
    b.setPixel(3, 3, kRed);
    b.setPixel(1000, 700, kRed);
    form->picture().replace(std::move(b));
    form->control<QCheckBox>("CheckBox_sixty")->setChecked(false);
    form->show();
    pressImage(3, 3);
    trigger("ActionCheckTest");
    trigger("ActionNextMatch");
    EXPECT_EQ(text("Edit_x"), "1000");
    QScrollArea* box = form->scrollBox();
    const QPoint shown = form->image()->mapTo(box->viewport(), QPoint(1000, 700));
    EXPECT_TRUE(box->viewport()->rect().contains(shown)) << shown.x() << ", " << shown.y();
}

TEST_F(CheckMenu, StrictTestsAndNinePointsGoToTheClipboard)
{
    pressImage(kPicked.x, kPicked.y);
    const PointPattern p = readPattern(*form->picture().bitmap(), kPicked, kRed, 2);
    const std::pair<const char*, std::string> copies[] = {
        {"ActionStrictCpp", strictCppFragment(p)},
        {"ActionStrictPython", strictPythonFragment(p)},
        {"ActionStrictAutoHotkey", strictAutoHotkeyFragment(p, 60, 40)},
        {"ActionNinePoints", ninePointsData(p)},
    };
    for (const auto& [action, expected] : copies) {
        trigger(action);
        EXPECT_EQ(clipboard().toStdString(), expected) << action;
    }
    EXPECT_TRUE(clipboard().startsWith("20, 20, 255, #FF0000\n18, 18, 1052688, #101010\n"));
    // The copy button beside Y keeps its own text.
    form->control<QPushButton>("BitBtn11")->click();
    EXPECT_TRUE(
        clipboard().contains(" || c3==Image1->Canvas->Pixels[x+sz][y-sz] && c4==Image1->Canvas->Pixels[x-sz][y]\n"));
    EXPECT_FALSE(clipboard().contains("int x=cx"));
}

TEST_F(CheckMenu, MenuItemsHaveShortcutsAndTipsInTheStatusLine)
{
    form->show();
    QMenu* menu = form->menuBar()->findChild<QMenu*>("Check1");
    ASSERT_NE(menu, nullptr);
    menu->popup(form->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        EXPECT_FALSE(a->shortcut().isEmpty()) << a->text().toStdString();
        EXPECT_GE(a->statusTip().size(), 30) << a->text().toStdString();
        menu->setActiveAction(a); // as the pointer or the arrow keys highlight it
        EXPECT_EQ(form->statusBar()->currentMessage(), a->statusTip()) << a->text().toStdString();
    }
    menu->close();
}

// Real presses and keys through the X server.
using X11CheckMenu = CheckMenu;

TEST_F(X11CheckMenu, KeysCheckAndStepThroughMatches)
{
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const auto xdotool = [](const QStringList& args) {
        QProcess p;
        p.start("xdotool", args);
        return p.waitForFinished(10000) && p.exitCode() == 0;
    };
    const QPoint at = form->image()->mapToGlobal(QPoint(kPicked.x, kPicked.y));
    ASSERT_TRUE(xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("Edit_x") == "20"; }, 5000));
    ASSERT_TRUE(xdotool({"key", "ctrl+t"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().startsWith("Copied test (step 2): 3 points;"); }, 5000))
        << status().toStdString();
    ASSERT_TRUE(xdotool({"key", "F3"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return text("Edit_x") == "40"; }, 5000));
    ASSERT_TRUE(xdotool({"key", "shift+F3"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return text("Edit_x") == "20"; }, 5000));
    EXPECT_EQ(status(), "Match 1 of 3 at X 20, Y 20; the strict test passes here too.");
}

} // namespace
