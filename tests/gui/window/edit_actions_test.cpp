// The Edit menu acts on the focused readout only.
#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

#include "support/form_fixture.h"

class EditActions : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        ASSERT_TRUE(showActive());
    }
    bool enabled(const char* name) { return form->action(name)->isEnabled(); }
};

TEST_F(EditActions, CopyTakesExactlyTheSelectedPart)
{
    QLineEdit* edit = form->readout("Edit_def_colors");
    edit->setFocus();
    edit->setSelection(2, 4); // "Silv"
    QApplication::clipboard()->setText("before");
    EXPECT_TRUE(enabled("EditCopy1"));
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "Silv");
}

TEST_F(EditActions, NothingSelectedGreysCopy)
{
    QLineEdit* edit = form->readout("Edit_def_colors");
    edit->setFocus();
    edit->deselect();
    form->updateEditActions();
    EXPECT_FALSE(enabled("EditCopy1"));
    EXPECT_FALSE(enabled("EditCut1"));
    EXPECT_FALSE(enabled("EditDelete1"));
    EXPECT_TRUE(enabled("EditSelectAll1"));
}

TEST_F(EditActions, ButtonFocusedGreysAllEditActions)
{
    form->control<QPushButton>("Button5")->setFocus();
    form->updateEditActions();
    for (const char* name : {"EditCopy1", "EditCut1", "EditSelectAll1", "EditDelete1", "EditUndo1"})
        EXPECT_FALSE(enabled(name)) << name;
}

TEST_F(EditActions, KeysNeverChangeAReadout)
{
    QLineEdit* edit = form->readout("Edit_def_colors");
    edit->setFocus();
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Delete, {}},
                                                              {Qt::Key_X, Qt::ControlModifier},
                                                              {Qt::Key_Backspace, Qt::AltModifier},
                                                              {Qt::Key_Backspace, {}},
                                                              {Qt::Key_A, {}}};
    for (auto [key, mods] : keys) {
        edit->selectAll();
        QTest::keyClick(edit, key, mods);
        EXPECT_EQ(edit->text(), "clSilver") << key;
    }
}

TEST_F(EditActions, SelectAllSelectsTheWholeText)
{
    QLineEdit* edit = form->readout("Edit_def_colors");
    edit->setFocus();
    form->updateEditActions();
    form->action("EditSelectAll1")->trigger();
    EXPECT_EQ(edit->selectedText(), "clSilver");
}
