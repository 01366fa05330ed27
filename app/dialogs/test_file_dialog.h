#pragma once
// The dialogs of File > Open test... and Save test...: Qt's own file dialog, as the
// picture dialogs are, listing test files. Saving, the file type says which test is
// saved: the strict test or the copy button's. Each keeps the last name chosen.

#include <QFileDialog>
#include <optional>

class QLineEdit;

class TestFileDialog : public QFileDialog {
    Q_OBJECT
public:
    enum class Purpose { Open, Save };
    // Which test a file type of the save dialog stands for.
    enum class Saved { Strict, Copied };

    TestFileDialog(QWidget* parent, Purpose purpose);

    // Shows the dialog modally: the chosen full file name, or nothing when cancelled.
    std::optional<QString> execute();
    // Saving: the test that the chosen file type stands for.
    Saved saved() const;

    // The name field, where a file name is typed.
    QLineEdit* nameField() const { return nameEdit_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString lastName_;
    QLineEdit* nameEdit_ = nullptr;
};
