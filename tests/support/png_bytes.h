#pragma once
// PNG bytes for the paste tests: a small image's file with the size in its header
// changed, so that a huge picture is described without being made.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>
#include <cstdint>

inline QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline std::uint32_t crc32Of(const char* data, qsizetype size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i) {
        crc ^= static_cast<std::uint8_t>(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The header chunk follows the 8-byte signature: length, "IHDR", width, height, ...,
// then its checksum over the type and data.
inline void patchPngSize(QByteArray& png, std::uint32_t width, std::uint32_t height)
{
    char* ihdr = png.data() + 8;
    qToBigEndian(width, ihdr + 8);
    qToBigEndian(height, ihdr + 12);
    qToBigEndian(crc32Of(ihdr + 4, 17), ihdr + 21);
}
