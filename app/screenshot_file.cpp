#include "screenshot_file.h"

#include <QFile>
#include <QImage>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

#include "error_text.h"
#include "screen_image.h"

namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// QImage::Format_RGB32: one 32-bit word per pixel, 0xffRRGGBB in the machine's order.
ServerImageFormat rgb32Layout()
{
    ServerImageFormat format;
    format.mostSignificantByteFirst = QSysInfo::ByteOrder == QSysInfo::BigEndian;
    return format;
}

// File times come from a clock that may lag the system clock by a tick.
constexpr std::chrono::milliseconds kFileClockLag{100};

} // namespace

hexopal::Status copyScreenshotFile(const QString& path, hexopal::Bitmap& buffer)
{
    const std::string name = QFile::encodeName(path).toStdString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return hexopal::makeError(hexopal::formatMessage(kScreenshotUnreadable, name));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return hexopal::makeError(hexopal::formatMessage(kScreenshotUnreadable, name));
    QImage picture;
    if (!bytes.startsWith(QByteArray::fromRawData(kPngSignature, sizeof kPngSignature - 1))
        || !picture.loadFromData(bytes, "PNG"))
        return hexopal::makeError(hexopal::formatMessage(kScreenshotNotPng, name));
    if (picture.format() != QImage::Format_RGB32)
        picture.convertTo(QImage::Format_RGB32);
    const std::span<const std::uint8_t> data(picture.constBits(), static_cast<std::size_t>(picture.sizeInBytes()));
    return copyScreenImage(data, static_cast<std::size_t>(picture.bytesPerLine()), rgb32Layout(), picture.width(),
                           picture.height(), buffer);
}

bool removeScreenshotFile(const QString& path, std::chrono::system_clock::time_point asked)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return false;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_nlink != 1)
        return false;
    const auto written = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
    if (written < asked - kFileClockLag)
        return false;
    return ::unlink(name.constData()) == 0;
}
