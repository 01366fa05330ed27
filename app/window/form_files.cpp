// "Open image..." and "Save image...".
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "base/messages.h"
#include "dialogs/picture_dialog.h"
#include "drawing/graphic_drawing.h"
#include "formats/picture_files.h"
#include "widgets/picture_view.h"
#include "window/error_display.h"
#include "window/hourglass.h"
#include "window/status_line.h"
#include "window/tform1.h"

void TForm1::ActionOpenExecute()
{
    const std::optional<QString> name = OpenPictureDialog1()->execute();
    if (!name || !QFileInfo::exists(*name))
        return;
    OpenPictureFile(*name);
}

void TForm1::OpenPictureFile(const QString& name)
{
    unwrap(hexopal::loadPicture(picture(), QFile::encodeName(name).toStdString(), checkGraphicDrawable));
    showNewPicture();
}

void TForm1::showNewPicture()
{
    scrollBox()->verticalScrollBar()->setValue(0);
    scrollBox()->horizontalScrollBar()->setValue(0);
    pictureRedrawn();
}

void TForm1::ActionSaveExecute()
{
    const Hourglass hourglass;
    const std::optional<QString> name = SavePictureDialog1()->execute();
    if (!name)
        return;
    unwrap(hexopal::savePicture(picture(), QFile::encodeName(*name).toStdString(), rasteriseGraphic));
    statusLine_->show(QString::fromLatin1(hexopal::kStatusSavedTo) + *name);
}

PictureDialog* TForm1::OpenPictureDialog1()
{
    if (openPictureDialog1_ == nullptr)
        openPictureDialog1_ = new PictureDialog(this, PictureDialog::Purpose::Open);
    return openPictureDialog1_;
}

PictureDialog* TForm1::SavePictureDialog1()
{
    if (savePictureDialog1_ == nullptr)
        savePictureDialog1_ = new PictureDialog(this, PictureDialog::Purpose::Save);
    return savePictureDialog1_;
}
