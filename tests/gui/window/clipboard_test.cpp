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
};

TEST_F(CopyButtons, PointSnippetBeforeAnyPick)
{
    form->ui.BitBtn11->click();
    EXPECT_EQ(clipboard(), " //Warning: You are clicked an empty!\n int cx=0,cy=0;\n TColor color=(TColor)clBlack;\n");
}

TEST_F(CopyButtons, PointSnippetWithStepsReadsAroundThePick)
{
    pressImage(1023, 767);
    form->ui.CheckBox_sixty->setChecked(true);
    form->ui.BitBtn11->click();
    const QString text = clipboard();
    EXPECT_TRUE(text.contains(" c1=(TColor)16777215;//[1] [2] [3]\n"));
    EXPECT_TRUE(text.contains(" c2=(TColor)16777215;//[4] --- [5]\n"));
    EXPECT_TRUE(text.contains(" c3=(TColor)-1;//[6] [7] [8]\n"));
    EXPECT_TRUE(text.contains(" c4=(TColor)16777215;\n c5=(TColor)-1;\n"));
    EXPECT_TRUE(text.contains(" int sz=6;//size\n"));

    // A change of "Steps" shows in the next click without a new pick.
    form->ui.RadioGroup_step->setItemIndex(0);
    form->ui.BitBtn11->click();
    EXPECT_TRUE(clipboard().contains(" int sz=1;//size\n"));
}

TEST_F(CopyButtons, PointSnippetOnAnIconLeavesTheClipboard)
{
    form->ui.CheckBox_sixty->setChecked(true);
    QApplication::clipboard()->setText("kept");
    form->picture().replace(Graphic{GraphicFormat::Icon, {0, 0, 1, 0}, 16, 16});
    const auto shown = collectMessages([&] { form->ui.BitBtn11->click(); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Can only modify an image if it contains a bitmap.");
    EXPECT_EQ(clipboard(), "kept");
}

TEST_F(CopyButtons, CellSnippetBeforeAndAfterACellPress)
{
    form->ui.BitBtn13->click();
    EXPECT_EQ(clipboard(), "TColor color=(TColor)0;\nint x=,y=;");
    pressImage(10, 20);
    QTest::mousePress(form->ui.cell({1, 1}), Qt::LeftButton, {}, QPoint(3, 3));
    form->ui.BitBtn13->click();
    EXPECT_EQ(clipboard(), "TColor color=(TColor)16777215;\nint x=6,y=16;");
    form->ui.BitBtn13->click();
    EXPECT_EQ(clipboard(), "TColor color=(TColor)16777215;\nint x=6,y=16;");
}

TEST_F(CopyButtons, FieldButtonsCopyTheirWholeField)
{
    pressImage(10, 20);
    const FormUi& ui = form->ui;
    const std::pair<QPushButton*, QLineEdit*> buttons[] = {
        {ui.BitBtn1, ui.Edit_color},       {ui.BitBtn4, ui.Edit_R},
        {ui.BitBtn5, ui.Edit_G},           {ui.BitBtn6, ui.Edit_B},
        {ui.BitBtn10, ui.Edit_def_colors}, {ui.BitBtn2, ui.Edit_fg},
        {ui.BitBtn3, ui.Edit_bg},          {ui.BitBtn7, ui.Edit_dlg_color},
        {ui.BitBtn8, ui.Edit_found_color}, {ui.BitBtn9, ui.Edit_value_to_find}};
    for (auto [button, field] : buttons) {
        const std::string name = button->objectName().toStdString();
        QApplication::clipboard()->setText("previous");
        field->setText(QString("text of ") + field->objectName());
        button->click();
        EXPECT_EQ(clipboard(), QString("text of ") + field->objectName()) << name;
        EXPECT_EQ(field->selectedText(), field->text()) << name;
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
    form->ui.BitBtn11->click();

    QProcess xclip;
    xclip.start("xclip", {"-o", "-selection", "clipboard"});
    // Hexopal owns the selection: keep its event loop running while xclip asks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(xclip.exitCode(), 0) << xclip.readAllStandardError().toStdString();
    EXPECT_EQ(xclip.readAllStandardOutput().toStdString(), " int cx=10,cy=20;\n TColor color=(TColor)255;\n");
}
