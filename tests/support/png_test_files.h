#pragma once
// PNG files built inline, chunk by chunk, so that a test can describe any header and
// any samples without a PNG writer: the image data goes into zlib's stored blocks,
// uncompressed, with every checksum right unless a test changes the bytes afterwards.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace hexopal::test {

inline std::uint32_t pngCrc(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void putBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline void putChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data)
{
    putBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian32(out, pngCrc(out.data() + start, out.size() - start));
}

// The bytes as a zlib stream of stored blocks, with its Adler-32 checksum.
inline std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> out{0x78, 0x01};
    std::size_t at = 0;
    do {
        const std::size_t n = std::min<std::size_t>(data.size() - at, 0xFFFF);
        out.push_back(at + n == data.size() ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(n));
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        out.push_back(static_cast<std::uint8_t>(~n));
        out.push_back(static_cast<std::uint8_t>(~n >> 8));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < data.size());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian32(out, (b << 16) | a);
    return out;
}

struct PngBuilder {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint8_t bitDepth = 8;
    std::uint8_t colourType = 2; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    std::uint8_t interlace = 0;
    std::vector<std::array<std::uint8_t, 3>> palette; // a PLTE chunk when not empty
    std::vector<std::uint8_t> before; // whole chunks placed between the header and the data
    // The rows as they are stored: each a filter byte (0, none) and its packed samples.
    std::vector<std::uint8_t> rows;

    std::vector<std::uint8_t> build() const
    {
        std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        std::vector<std::uint8_t> header;
        putBigEndian32(header, width);
        putBigEndian32(header, height);
        header.insert(header.end(), {bitDepth, colourType, 0, 0, interlace});
        putChunk(out, "IHDR", header);
        out.insert(out.end(), before.begin(), before.end());
        if (!palette.empty()) {
            std::vector<std::uint8_t> entries;
            for (const auto& rgb : palette)
                entries.insert(entries.end(), rgb.begin(), rgb.end());
            putChunk(out, "PLTE", entries);
        }
        putChunk(out, "IDAT", zlibStored(rows));
        putChunk(out, "IEND", {});
        return out;
    }
};

} // namespace hexopal::test
