#include "dialogs/picture_preview.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "base/messages.h"
#include "drawing/bitmap_image.h"
#include "drawing/graphic_drawing.h"

namespace {

QSize pictureSize(const hexopal::LoadedPicture& picture)
{
    if (const auto* graphic = std::get_if<hexopal::Graphic>(&picture))
        return {graphic->width, graphic->height};
    const auto& bitmap = std::get<hexopal::Bitmap>(picture);
    return {bitmap.width(), bitmap.height()};
}

} // namespace

// Draws the picture scaled down to fit, keeping its proportions, centred.
class PicturePreview::Canvas : public QWidget {
public:
    Canvas(QWidget* parent, const PicturePreview& preview) : QWidget(parent), preview_(preview)
    {
        setMinimumSize(180, 180);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    QImage bitmapImage;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().base());
        if (!preview_.picture_)
            return;
        const QSize size = pictureSize(*preview_.picture_);
        if (size.isEmpty())
            return;
        const double scale = std::min(
            {1.0, static_cast<double>(width()) / size.width(), static_cast<double>(height()) / size.height()});
        painter.translate((width() - size.width() * scale) / 2, (height() - size.height() * scale) / 2);
        painter.scale(scale, scale);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipRect(QRectF(0, 0, size.width(), size.height()));
        if (const auto* graphic = std::get_if<hexopal::Graphic>(&*preview_.picture_))
            drawGraphic(painter, *graphic);
        else
            painter.drawImage(QPointF(0, 0), bitmapImage);
    }

private:
    const PicturePreview& preview_;
};

PicturePreview::PicturePreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PicturePreview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    canvas_ = new Canvas(this, *this);
    size_ = new QLabel(this);
    size_->setAlignment(Qt::AlignHCenter);
    size_->setTextFormat(Qt::PlainText);
    layout->addWidget(canvas_, 1);
    layout->addWidget(size_);
}

QString PicturePreview::sizeText() const { return size_->text(); }

void PicturePreview::showFile(const QString& fileName)
{
    // A click in the file list reports the same file twice (current file and typed
    // name); it is read once.
    if (!fileName.isEmpty() && fileName == shownName_)
        return;
    shownName_ = fileName;
    picture_.reset();
    canvas_->bitmapImage = QImage();
    size_->clear();
    if (QFileInfo(fileName).isFile()) {
        hexopal::Result<hexopal::LoadedPicture> loaded = hexopal::readPictureFile(
            QFile::encodeName(fileName).toStdString(), checkGraphicDrawable);
        if (loaded) {
            picture_ = std::move(loaded).value();
            if (const auto* bitmap = std::get_if<hexopal::Bitmap>(&*picture_))
                canvas_->bitmapImage = imageOfBitmap(*bitmap);
            const QSize size = pictureSize(*picture_);
            size_->setText(QString::fromLatin1(hexopal::kPreviewSize).arg(size.width()).arg(size.height()));
        }
    }
    canvas_->update();
}
