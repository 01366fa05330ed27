#include "dialogs/picture_dialog.h"

#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QLineEdit>

#include "dialogs/picture_preview.h"

namespace {

// The picture filter as the dialog shows it, and as Qt reads it: Qt's dialog takes
// the patterns of an entry apart at spaces only, so the first entry's patterns,
// shown with semicolons, are given to it with spaces. "All" also lists PNG pictures,
// which open like the others, while the five entries shown stay as designed.
struct FilterEntry {
    const char* shown;
    const char* patterns;
};

constexpr FilterEntry kPictureFilter[] = {
    {"All (*.bmp;*.ico;*.emf;*.wmf)", "All (*.bmp *.ico *.emf *.wmf *.png)"},
    {"Bitmaps (*.bmp)", "Bitmaps (*.bmp)"},
    {"Icons (*.ico)", "Icons (*.ico)"},
    {"Enhanced Metafiles (*.emf)", "Enhanced Metafiles (*.emf)"},
    {"Metafiles (*.wmf)", "Metafiles (*.wmf)"},
};

} // namespace

PictureDialog::PictureDialog(QWidget* parent, Purpose purpose) : QFileDialog(parent)
{
    setObjectName(purpose == Purpose::Open ? QStringLiteral("OpenPictureDialog1")
                                           : QStringLiteral("SavePictureDialog1"));
    setOption(QFileDialog::DontUseNativeDialog);
    QStringList patterns;
    for (const FilterEntry& entry : kPictureFilter)
        patterns.append(QString::fromLatin1(entry.patterns));
    setNameFilters(patterns);
    if (auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < types->count(); ++i)
            types->setItemText(i, QString::fromLatin1(kPictureFilter[i].shown));
    // Any typed name is taken, existing or not.
    setFileMode(QFileDialog::AnyFile);
    if (purpose == Purpose::Save) {
        setAcceptMode(QFileDialog::AcceptSave);
        setDefaultSuffix(QStringLiteral("bmp"));
        setOption(QFileDialog::DontConfirmOverwrite);
        lastName_ = QStringLiteral("default");
    } else {
        setAcceptMode(QFileDialog::AcceptOpen);
    }
    setSizeGripEnabled(true);

    // The preview sits to the right of the file list, over the dialog's full height.
    preview_ = new PicturePreview(this);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(preview_, 0, grid->columnCount(), grid->rowCount(), 1);
    // The user picks a file in the list or types its name.
    connect(this, &QFileDialog::currentChanged, preview_, &PicturePreview::showFile);
    // Room for the file list's columns beside the preview.
    resize(sizeHint().expandedTo(QSize(880, 500)));
    nameEdit_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (nameEdit_ != nullptr)
        connect(nameEdit_, &QLineEdit::textChanged, this, [this] { preview_->showFile(selectedFiles().value(0)); });
}

std::optional<QString> PictureDialog::execute()
{
    selectNameFilter(QString::fromLatin1(kPictureFilter[0].shown));
    selectFile(lastName_);
    preview_->showFile(QString());
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return std::nullopt;
    lastName_ = selectedFiles().front();
    return lastName_;
}

// The name field's completion popup is a window of its own, which would otherwise
// outlive the dialog and take the next press on the main window only to close. It
// closes with the dialog, and its completer lets go of the hidden name field, so
// that a folder listing that arrives late cannot bring it up again; the field takes
// it back when the dialog shows.
void PictureDialog::showEvent(QShowEvent* event)
{
    if (nameEdit_ != nullptr && nameEdit_->completer() != nullptr)
        nameEdit_->completer()->setWidget(nameEdit_);
    QFileDialog::showEvent(event);
}

void PictureDialog::hideEvent(QHideEvent* event)
{
    if (nameEdit_ != nullptr && nameEdit_->completer() != nullptr)
        nameEdit_->completer()->setWidget(nullptr); // also hides the popup
    QFileDialog::hideEvent(event);
}
