#include "picture_dialog.h"

#include <QGridLayout>

#include "picture_preview.h"

namespace {

const QStringList& pictureFilter()
{
    static const QStringList filter{
        QStringLiteral("All (*.bmp;*.ico;*.emf;*.wmf)"), QStringLiteral("Bitmaps (*.bmp)"),
        QStringLiteral("Icons (*.ico)"), QStringLiteral("Enhanced Metafiles (*.emf)"),
        QStringLiteral("Metafiles (*.wmf)"),
    };
    return filter;
}

} // namespace

PictureDialog::PictureDialog(QWidget* parent, Purpose purpose) : QFileDialog(parent)
{
    setObjectName(purpose == Purpose::Open ? QStringLiteral("OpenPictureDialog1") : QStringLiteral("SavePictureDialog1"));
    setOption(QFileDialog::DontUseNativeDialog);
    setNameFilters(pictureFilter());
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
    connect(this, &QFileDialog::currentChanged, preview_, &PicturePreview::showFile);
}

std::optional<QString> PictureDialog::execute()
{
    selectNameFilter(pictureFilter().front());
    selectFile(lastName_);
    preview_->showFile(QString());
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return std::nullopt;
    lastName_ = selectedFiles().front();
    return lastName_;
}
