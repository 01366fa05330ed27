#include "dialogs/picture_dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLineEdit>

#include "base/messages.h"
#include "dialogs/name_field_completer.h"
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
    {hexopal::kFilterAll, "All (*.bmp *.ico *.emf *.wmf *.png)"},
    {hexopal::kFilterBitmaps, hexopal::kFilterBitmaps},
    {hexopal::kFilterIcons, hexopal::kFilterIcons},
    {hexopal::kFilterEnhancedMetafiles, hexopal::kFilterEnhancedMetafiles},
    {hexopal::kFilterMetafiles, hexopal::kFilterMetafiles},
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
    // Qt's own names of the parts of its dialog.
    nameEdit_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    typeList_ = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    fileArea_ = findChild<QWidget*>(QStringLiteral("stackedWidget"));
    listView_ = findChild<QAbstractItemView*>(QStringLiteral("listView"));
    detailView_ = findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    fileSystem_ = findChild<QFileSystemModel*>();
    if (typeList_ != nullptr)
        for (int i = 0; i < typeList_->count(); ++i)
            typeList_->setItemText(i, QString::fromLatin1(kPictureFilter[i].shown));
    // Any typed name is taken, existing or not.
    setFileMode(QFileDialog::AnyFile);
    if (purpose == Purpose::Save) {
        setAcceptMode(QFileDialog::AcceptSave);
        setDefaultSuffix(QStringLiteral("bmp"));
        setOption(QFileDialog::DontConfirmOverwrite);
        lastName_ = QString::fromLatin1(hexopal::kSaveFirstName);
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

QStringList PictureDialog::fileTypes() const
{
    QStringList shown;
    if (typeList_ != nullptr)
        for (int i = 0; i < typeList_->count(); ++i)
            shown.append(typeList_->itemText(i));
    return shown;
}

QAbstractItemView* PictureDialog::fileView() const
{
    return viewMode() == QFileDialog::Detail ? detailView_ : listView_;
}

void PictureDialog::showEvent(QShowEvent* event)
{
    attachNameCompleter(nameEdit_);
    QFileDialog::showEvent(event);
}

void PictureDialog::hideEvent(QHideEvent* event)
{
    detachNameCompleter(nameEdit_);
    QFileDialog::hideEvent(event);
}
