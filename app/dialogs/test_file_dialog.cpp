#include "dialogs/test_file_dialog.h"

#include "base/messages.h"
#include "dialogs/name_field_completer.h"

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

void TestFileDialog::showEvent(QShowEvent* event)
{
    attachNameCompleter(nameEdit_);
    QFileDialog::showEvent(event);
}

void TestFileDialog::hideEvent(QHideEvent* event)
{
    detachNameCompleter(nameEdit_);
    QFileDialog::hideEvent(event);
}
