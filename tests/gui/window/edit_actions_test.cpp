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
};

TEST_F(EditActions, CopyTakesExactlyTheSelectedPart)
{
    QLineEdit* edit = form->ui.Edit_def_colors;
    edit->setFocus();
    edit->setSelection(2, 4); // "Silv"
    QApplication::clipboard()->setText("before");
    EXPECT_TRUE(form->ui.EditCopy1->isEnabled());
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "Silv");
}

TEST_F(EditActions, NothingSelectedGreysCopy)
{
    QLineEdit* edit = form->ui.Edit_def_colors;
    edit->setFocus();
    edit->deselect();
    form->updateEditActions();
    EXPECT_FALSE(form->ui.EditCopy1->isEnabled());
    EXPECT_FALSE(form->ui.EditCut1->isEnabled());
    EXPECT_FALSE(form->ui.EditDelete1->isEnabled());
    EXPECT_TRUE(form->ui.EditSelectAll1->isEnabled());
}

TEST_F(EditActions, ButtonFocusedGreysAllEditActions)
{
    form->ui.Button5->setFocus();
    form->updateEditActions();
    const FormUi& ui = form->ui;
    for (QAction* action : {ui.EditCopy1, ui.EditCut1, ui.EditSelectAll1, ui.EditDelete1, ui.EditUndo1})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
}

TEST_F(EditActions, KeysNeverChangeAReadout)
{
    QLineEdit* edit = form->ui.Edit_def_colors;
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
    QLineEdit* edit = form->ui.Edit_def_colors;
    edit->setFocus();
    form->updateEditActions();
    form->ui.EditSelectAll1->trigger();
    EXPECT_EQ(edit->selectedText(), "clSilver");
}
