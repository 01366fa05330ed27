// The copy buttons put their texts on the clipboard.
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include "support/form_fixture.h"
#include "widgets/radio_group.h"

using namespace hexopal;

class CopyButtons : public FormTest {
protected:
    QString clipboard() const { return QApplication::clipboard()->text(); }
    void click(const char* button) { form->control<QPushButton>(button)->click(); }
};

TEST_F(CopyButtons, PointSnippetBeforeAnyPick)
{
    click("BitBtn11");
    EXPECT_EQ(clipboard(), " //Warning: You are clicked an empty!\n int cx=0,cy=0;\n TColor color=(TColor)clBlack;\n");
}

TEST_F(CopyButtons, PointSnippetWithStepsReadsAroundThePick)
{
    pressImage(1023, 767);
    form->control<QCheckBox>("CheckBox_sixty")->setChecked(true);
    click("BitBtn11");
    const QString text = clipboard();
    EXPECT_TRUE(text.contains(" c1=(TColor)16777215;//[1] [2] [3]\n"));
    EXPECT_TRUE(text.contains(" c2=(TColor)16777215;//[4] --- [5]\n"));
    EXPECT_TRUE(text.contains(" c3=(TColor)-1;//[6] [7] [8]\n"));
    EXPECT_TRUE(text.contains(" c4=(TColor)16777215;\n c5=(TColor)-1;\n"));
    EXPECT_TRUE(text.contains(" int sz=6;//size\n"));

    // A change of "Steps" shows in the next click without a new pick.
    form->control<RadioGroup>("RadioGroup_step")->setItemIndex(0);
    click("BitBtn11");
    EXPECT_TRUE(clipboard().contains(" int sz=1;//size\n"));
}

TEST_F(CopyButtons, PointSnippetOnAnIconLeavesTheClipboard)
{
    form->control<QCheckBox>("CheckBox_sixty")->setChecked(true);
    QApplication::clipboard()->setText("kept");
    form->picture().replace(Graphic{GraphicFormat::Icon, {0, 0, 1, 0}, 16, 16});
    const auto shown = collectMessages([&] { click("BitBtn11"); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Can only modify an image if it contains a bitmap.");
    EXPECT_EQ(clipboard(), "kept");
}

TEST_F(CopyButtons, CellSnippetBeforeAndAfterACellPress)
{
    click("BitBtn13");
    EXPECT_EQ(clipboard(), "TColor color=(TColor)0;\nint x=,y=;");
    pressImage(10, 20);
    QTest::mousePress(form->cell({1, 1}), Qt::LeftButton, {}, QPoint(3, 3));
    click("BitBtn13");
    EXPECT_EQ(clipboard(), "TColor color=(TColor)16777215;\nint x=6,y=16;");
    click("BitBtn13");
    EXPECT_EQ(clipboard(), "TColor color=(TColor)16777215;\nint x=6,y=16;");
}

TEST_F(CopyButtons, FieldButtonsCopyTheirWholeField)
{
    pressImage(10, 20);
    const std::pair<const char*, const char*> buttons[] = {
        {"BitBtn1", "Edit_color"},       {"BitBtn4", "Edit_R"},
        {"BitBtn5", "Edit_G"},           {"BitBtn6", "Edit_B"},
        {"BitBtn10", "Edit_def_colors"}, {"BitBtn2", "Edit_fg"},
        {"BitBtn3", "Edit_bg"},          {"BitBtn7", "Edit_dlg_color"},
        {"BitBtn8", "Edit_found_color"}, {"BitBtn9", "Edit_value_to_find"}};
    for (auto [button, field] : buttons) {
        QApplication::clipboard()->setText("previous");
        form->readout(field)->setText(QString("text of ") + field);
        click(button);
        EXPECT_EQ(clipboard(), QString("text of ") + field) << button;
        EXPECT_EQ(form->readout(field)->selectedText(), form->readout(field)->text()) << button;
    }
}

// Another program reads exactly the bytes Hexopal put on the X11 clipboard.
using X11Clipboard = CopyButtons;

TEST_F(X11Clipboard, XclipReadsThePointSnippetByteForByte)
{
    if (QStandardPaths::findExecutable("xclip").isEmpty())
        GTEST_SKIP() << "xclip is not installed";
    form->show();
    Bitmap b = Bitmap::create(40, 40, PixelFormat::Bits24).value();
    b.fill({0, 0, 40, 40}, 255);
    form->picture().replace(std::move(b));
    pressImage(10, 20);
    click("BitBtn11");

    QProcess xclip;
    xclip.start("xclip", {"-o", "-selection", "clipboard"});
    // Hexopal owns the selection: keep its event loop running while xclip asks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(xclip.exitCode(), 0) << xclip.readAllStandardError().toStdString();
    EXPECT_EQ(xclip.readAllStandardOutput().toStdString(), " int cx=10,cy=20;\n TColor color=(TColor)255;\n");
}
