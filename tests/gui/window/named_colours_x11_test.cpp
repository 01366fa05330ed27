// The named-colour list pressed with the real mouse through the X server. A press
// makes a row current first and selects it after; a row set from code changes both
// at once, so only a real press shows which of the two the window follows.
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyleHints>

#include "snippets/named_colours.h"
#include "support/form_fixture.h"
#include "support/x11_input.h"

namespace {

class X11NamedColours : public FormTest {
protected:
    void SetUp() override
    {
        if (!haveXdotool())
            GTEST_SKIP() << "xdotool is not installed";
        FormTest::SetUp();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    QListWidget* list() const { return form->ui.ListBox_def_colors; }

    // A real press on the row, then until the window has taken it in.
    void pressRow(int row, const QStringList& heldKeys = {})
    {
        if (!rowReleases)
            rowReleases = new ReleaseCounter(list()->viewport());
        const int before = rowReleases->count();
        const QRect at = list()->visualItemRect(list()->item(row));
        ASSERT_TRUE(realClick(list()->viewport(), at.center(), 1, heldKeys));
        ASSERT_TRUE(rowReleases->waitForMore(before)) << "row " << row << " took no press";
    }

    void pressButton(QPushButton* button)
    {
        const int before = clicks;
        ASSERT_TRUE(realClick(button));
        ASSERT_TRUE(QTest::qWaitFor([&] { return clicks > before; }, 5000))
            << button->objectName().toStdString() << " took no press";
    }

    void countClicks(QPushButton* button)
    {
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    }

    hexopal::TColor pictureColour() const { return form->picture().pixel(512, 384).value(); }

    int clicks = 0;
    ReleaseCounter* rowReleases = nullptr; // owned by the list
};

} // namespace

TEST_F(X11NamedColours, APressOnARowShowsThatRowAndItsCopyButtonCopiesIt)
{
    countClicks(form->ui.BitBtn10);
    // From the start row onward, each press to a row other than the last.
    for (const int row : {0, 1, 15, 4, 8, 12, 13}) {
        pressRow(row);
        const hexopal::NamedColour& named = hexopal::NamedColourTable[static_cast<std::size_t>(row)];
        EXPECT_EQ(form->ui.Edit_def_colors->text().toStdString(), named.name) << "row " << row;
        EXPECT_EQ(form->ui.Shape_def_colors->brushColour(), named.value) << "row " << row;
        pressButton(form->ui.BitBtn10);
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), named.name) << "row " << row;
    }
    // As another program reads it.
    if (const QString seen = clipboardSeenByAnotherProgram(); !seen.isEmpty()) {
        EXPECT_EQ(seen.toStdString(), "clFuchsia");
    }
}

TEST_F(X11NamedColours, APressWithCtrlOnTheSelectedRowKeepsIt)
{
    pressRow(3);
    // Later than a double click would be: the time itself is what the press needs, so
    // this wait has no condition to wait for instead.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    pressRow(3, {QStringLiteral("ctrl")});
    EXPECT_EQ(list()->selectedItems().size(), 1);
    EXPECT_EQ(list()->currentRow(), 3);
    EXPECT_EQ(form->ui.Edit_def_colors->text().toStdString(), "clOlive");
    // And with Ctrl on another row, that row, as without.
    pressRow(9, {QStringLiteral("ctrl")});
    EXPECT_EQ(form->ui.Edit_def_colors->text().toStdString(), "clRed");
}

TEST_F(X11NamedColours, ClearImageWithAsColorsFillsWithTheRowPressedLast)
{
    countClicks(form->ui.BitBtn12);
    auto* asColors = form->ui.CheckBox_as_colors;
    ASSERT_TRUE(realClick(asColors, QPoint(6, asColors->height() / 2)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return asColors->isChecked(); }, 5000));
    for (const int row : {0, 9, 15, 2}) {
        pressRow(row);
        pressButton(form->ui.BitBtn12);
        EXPECT_EQ(pictureColour(), hexopal::NamedColourTable[static_cast<std::size_t>(row)].value) << "row " << row;
    }
}
