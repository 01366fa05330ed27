#include "dialogs/test_file_dialog.h"

#include <QCompleter>
#include <QLineEdit>

#include "base/messages.h"

TestFileDialog::TestFileDialog(QWidget* parent, Purpose purpose) : QFileDialog(parent)
{
    const bool save = purpose == Purpose::Save;
    setObjectName(save ? QStringLiteral("SaveTestDialog") : QStringLiteral("OpenTestDialog"));
    setWindowTitle(QString::fromLatin1(save ? hexopal::kSaveTestTitle : hexopal::kOpenTestTitle));
    setOption(QFileDialog::DontUseNativeDialog);
    if (save) {
        setNameFilters(
            {QString::fromLatin1(hexopal::kTestFilterStrict), QString::fromLatin1(hexopal::kTestFilterCopied)});
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setDefaultSuffix(QStringLiteral("json"));
        lastName_ = QString::fromLatin1(hexopal::kTestFirstName);
    } else {
        setNameFilters({QString::fromLatin1(hexopal::kTestFilterOpen)});
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::ExistingFile);
    }
    // Qt's own name of its dialog's name field.
    nameEdit_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

std::optional<QString> TestFileDialog::execute()
{
    selectFile(lastName_);
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return std::nullopt;
    lastName_ = selectedFiles().front();
    return lastName_;
}

TestFileDialog::Saved TestFileDialog::saved() const
{
    return selectedNameFilter() == QString::fromLatin1(hexopal::kTestFilterCopied) ? Saved::Copied : Saved::Strict;
}

// The name field's completion popup closes with the dialog, as in the picture dialogs.
void TestFileDialog::showEvent(QShowEvent* event)
{
    if (nameEdit_ != nullptr && nameEdit_->completer() != nullptr)
        nameEdit_->completer()->setWidget(nameEdit_);
    QFileDialog::showEvent(event);
}

void TestFileDialog::hideEvent(QHideEvent* event)
{
    if (nameEdit_ != nullptr && nameEdit_->completer() != nullptr)
        nameEdit_->completer()->setWidget(nullptr);
    QFileDialog::hideEvent(event);
}
