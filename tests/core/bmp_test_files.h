#pragma once
// Helpers for the BMP tests: reading test files, and building small BMP files inline.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "bitmap.h"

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
        std::vector<std::uint8_t> info;
        auto put16 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
            out.push_back(static_cast<std::uint8_t>(v));
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        };
        auto put32 = [&](std::vector<std::uint8_t>& out, std::uint32_t v) {
            put16(out, v & 0xFFFF);
            put16(out, v >> 16);
        };
        const bool core = infoSize == 12;
        put32(info, infoSize);
        if (core) {
            put16(info, static_cast<std::uint32_t>(width));
            put16(info, static_cast<std::uint32_t>(height));
            put16(info, planes);
            put16(info, bits);
        } else {
            put32(info, static_cast<std::uint32_t>(width));
            put32(info, static_cast<std::uint32_t>(height));
            put16(info, planes);
            put16(info, bits);
            put32(info, compression);
            put32(info, static_cast<std::uint32_t>(pixels.size()));
            put32(info, 0);
            put32(info, 0);
            put32(info, coloursUsed);
            put32(info, 0);
            if (infoSize > 40 && masks)
                for (std::uint32_t m : *masks)
                    put32(info, m);
        }
        info.resize(infoSize, 0);
        if (infoSize == 40 && masks)
            for (std::uint32_t m : *masks)
                put32(info, m);
        for (const PaletteEntry& e : palette) {
            info.push_back(e.blue);
            info.push_back(e.green);
            info.push_back(e.red);
            if (!core)
                info.push_back(e.reserved);
        }

        std::vector<std::uint8_t> file = {'B', 'M'};
        const std::uint32_t offset = pixelOffset.value_or(static_cast<std::uint32_t>(14 + info.size()));
        put32(file, static_cast<std::uint32_t>(14 + info.size() + pixels.size()));
        put32(file, 0);
        put32(file, offset);
        file.insert(file.end(), info.begin(), info.end());
        file.insert(file.end(), pixels.begin(), pixels.end());
        return file;
    }
};

} // namespace hexopal::test
