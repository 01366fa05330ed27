#include "window/clipboard_picture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QStringList>
#include <cstring>

using namespace hexopal;

namespace {

// Fails with "Out of memory" when the bitmap would pass the limit.
Result<Bitmap> bitmapOfSize(QSize size) { return Bitmap::create(size.width(), size.height(), PixelFormat::Bits24); }

Result<Bitmap> copyInto(Result<Bitmap> made, QImage image)
{
    if (!made)
        return made;
    // Blue, green, red bytes: the order of a 24-bit bitmap row.
    image.convertTo(QImage::Format_BGR888);
    if (image.isNull())
        return makeError(kOutOfMemory);
    Bitmap& bitmap = made.value();
    const auto rowBytes = static_cast<std::size_t>(image.width()) * 3;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(bitmap.rowData(y), image.constScanLine(y), rowBytes);
    return made;
}

// Qt's own cap on decoded images is lower than the program's; the size has been
// checked against the program's limit by then.
class AllocationLimitLifted {
public:
    AllocationLimitLifted() : previous_(QImageReader::allocationLimit()) { QImageReader::setAllocationLimit(0); }
    ~AllocationLimitLifted() { QImageReader::setAllocationLimit(previous_); }
    AllocationLimitLifted(const AllocationLimitLifted&) = delete;
    AllocationLimitLifted& operator=(const AllocationLimitLifted&) = delete;

private:
    int previous_;
};

} // namespace

Result<Bitmap> bitmapOfEncodedImage(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return makeError(kClipboardImageNotValid);
    // The limit is checked on the header's size, before anything of that size exists.
    if (rowStride(size.width(), PixelFormat::Bits24) * static_cast<std::uint64_t>(size.height()) > kMaxPixelBytes)
        return makeError(kOutOfMemory);
    QImage image;
    {
        const AllocationLimitLifted lifted;
        image = reader.read();
    }
    if (image.isNull())
        return makeError(kClipboardImageNotValid);
    if (image.size() != size)
        return makeError(kClipboardImageNotValid);
    Result<Bitmap> made = bitmapOfSize(size);
    return copyInto(std::move(made), std::move(image));
}

Result<Bitmap> bitmapOfMimeData(const QMimeData* data)
{
    if (data == nullptr)
        return makeError(kNoClipboardImage);
    QStringList formats;
    for (const QString& format : data->formats())
        if (format.startsWith(QLatin1String("image/")))
            format == QLatin1String("image/png") ? formats.prepend(format) : formats.append(format);
    if (!formats.isEmpty())
        return bitmapOfEncodedImage(data->data(formats.first()));
    // A picture put there by a program in this process comes as an image object.
    if (data->hasImage()) {
        QImage image = qvariant_cast<QImage>(data->imageData());
        if (image.isNull())
            return makeError(kClipboardImageNotValid);
        Result<Bitmap> made = bitmapOfSize(image.size());
        return copyInto(std::move(made), std::move(image));
    }
    return makeError(kNoClipboardImage);
}
