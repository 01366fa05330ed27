#include "screen/screenshot_file.h"

#include <QFile>
#include <algorithm>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "base/error_text.h"
#include "base/messages.h"
#include "formats/png_codec.h"
#include "screen/screen_image.h"

namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// File times come from a clock that may lag the system clock by a tick.
constexpr std::chrono::milliseconds kFileClockLag{100};

} // namespace

namespace {

// The file's picture, decoded down to the given number of rows.
hexopal::Result<hexopal::Bitmap> readScreenshot(const QString& path, std::int32_t rows)
{
    const std::string name = QFile::encodeName(path).toStdString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return hexopal::makeError(hexopal::formatMessage(hexopal::kScreenshotUnreadable, name));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return hexopal::makeError(hexopal::formatMessage(hexopal::kScreenshotUnreadable, name));
    const hexopal::Error notPng = hexopal::makeError(hexopal::formatMessage(hexopal::kScreenshotNotPng, name));
    if (!bytes.startsWith(QByteArray::fromRawData(kPngSignature, sizeof kPngSignature - 1)))
        return notPng;
    hexopal::Result<hexopal::Bitmap> png = hexopal::decodePngTop(
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())}, rows);
    if (!png || png->empty())
        return notPng;
    return png;
}

} // namespace

hexopal::Status copyScreenshotFile(const QString& path, hexopal::Bitmap& buffer)
{
    // Only the rows the grab takes are decoded, all of them before the buffer changes.
    const hexopal::Result<hexopal::Bitmap> png = readScreenshot(path, buffer.height());
    if (!png)
        return png.error();
    // Black where the picture is smaller than the grab, as on a smaller screen.
    const std::int32_t width = std::min(png->width(), buffer.width());
    const std::int32_t height = std::min(png->height(), buffer.height());
    buffer.fill({0, 0, buffer.width(), buffer.height()}, kOffScreenColour);
    buffer.copyRect({0, 0, width, height}, *png, {0, 0, width, height});
    return {};
}

hexopal::Result<hexopal::Bitmap> readWholeScreenshotFile(const QString& path)
{
    hexopal::Result<hexopal::Bitmap> png = readScreenshot(path, std::numeric_limits<std::int32_t>::max());
    if (!png || png->format() == kGrabFormat)
        return png;
    hexopal::Result<hexopal::Bitmap> converted = hexopal::Bitmap::create(png->width(), png->height(), kGrabFormat);
    if (!converted)
        return converted.error();
    converted->copyRect({0, 0, png->width(), png->height()}, *png, {0, 0, png->width(), png->height()});
    return converted;
}

bool removeScreenshotFile(const QString& path, std::chrono::system_clock::time_point asked)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info { };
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
