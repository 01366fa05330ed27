// The icon as the window draws it: whatever passes the icon check goes to Qt's ICO
// reader, which runs inside the program, so it must neither crash nor hang on it, and
// an image it gives stays within the icon size limit.
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>

#include "formats/icon_reader.h"
#include "fuzz_graphic.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt finds its image format plugins through the application object.
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto icon = hexopal::fuzz::loadGraphic(hexopal::PictureFileKind::Icon, {data, size});
    if (!icon)
        return 0;
    const std::vector<std::uint8_t> first = hexopal::firstIconImage(icon->bytes);
    const QImage image = QImage::fromData(
        QByteArray::fromRawData(reinterpret_cast<const char*>(first.data()), static_cast<qsizetype>(first.size())),
        "ico");
    if (!image.isNull() && (image.width() > hexopal::kMaxIconSide || image.height() > hexopal::kMaxIconSide))
        std::abort();
    return 0;
}
