#pragma once
// Helpers for the BMP tests: reading test files, and building small BMP files inline.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "base/byte_writer.h"
#include "image/bitmap.h"

namespace hexopal::test {

inline std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::filesystem::path bmpSuiteDir() { return std::filesystem::path(HEXOPAL_SHARED_DIR) / "bmpsuite"; }

// A BMP file put together field by field, so a test can set any field to any value.
// By default: a 40-byte header, 1 plane, uncompressed, the pixel data right after
// the colour table.
struct BmpBuilder {
    std::uint32_t infoSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t planes = 1;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::optional<std::vector<std::uint32_t>> masks; // after a 40-byte header, or inside a larger one
    std::vector<PaletteEntry> palette;
    std::vector<std::uint8_t> pixels;
    std::optional<std::uint32_t> pixelOffset;

    std::vector<std::uint8_t> build() const
    {
        const bool core = infoSize == 12;
        ByteWriter info;
        info.u32(infoSize);
        if (core) {
            info.u16(static_cast<std::uint32_t>(width)).u16(static_cast<std::uint32_t>(height)).u16(planes).u16(bits);
        } else {
            info.u32(static_cast<std::uint32_t>(width)).u32(static_cast<std::uint32_t>(height)).u16(planes).u16(bits);
            info.u32(compression).u32(static_cast<std::uint32_t>(pixels.size())).u32(0).u32(0);
            info.u32(coloursUsed).u32(0);
            if (infoSize > 40 && masks)
                for (std::uint32_t m : *masks)
                    info.u32(m);
        }
        info.bytes.resize(infoSize, 0);
        if (infoSize == 40 && masks)
            for (std::uint32_t m : *masks)
                info.u32(m);
        for (const PaletteEntry& e : palette) {
            info.u8(e.blue).u8(e.green).u8(e.red);
            if (!core)
                info.u8(e.reserved);
        }

        const auto headersEnd = static_cast<std::uint32_t>(14 + info.bytes.size());
        ByteWriter file;
        file.u8('B').u8('M').u32(headersEnd + static_cast<std::uint32_t>(pixels.size())).u32(0);
        file.u32(pixelOffset.value_or(headersEnd));
        file.bytes.insert(file.bytes.end(), info.bytes.begin(), info.bytes.end());
        file.bytes.insert(file.bytes.end(), pixels.begin(), pixels.end());
        return file.bytes;
    }
};

} // namespace hexopal::test
