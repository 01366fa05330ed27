// Loading a BMP from bytes in memory: our decoder against Qt's, on the same bytes in
// the same run. Two files: a 1024 x 768 24-bit picture and a 1024 x 768 8-bit RLE one.
#include <algorithm>
#include <benchmark/benchmark.h>

#include <QImage>

#include "formats/bmp_codec.h"

using namespace hexopal;

namespace {

constexpr std::int32_t kWidth = 1024;
constexpr std::int32_t kHeight = 768;

std::vector<std::uint8_t> rgb24File()
{
    Bitmap b = Bitmap::create(kWidth, kHeight, PixelFormat::Bits24).value();
    for (std::int32_t y = 0; y < kHeight; ++y)
        for (std::int32_t x = 0; x < kWidth; ++x)
            b.setPixel(x, y,
                       makeTColor(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                  static_cast<std::uint8_t>(x ^ y)));
    return encodeBmp(b);
}

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// An 8-bit RLE picture as a screen grab compresses: runs of 8 to 31 pixels between
// short absolute runs of 6, one end of line per row.
std::vector<std::uint8_t> rle8File()
{
    // Start from an encoded 8-bit header and colour table, then swap in RLE data.
    std::vector<PaletteEntry> palette(256);
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                      static_cast<std::uint8_t>(i / 2), 0};
    std::vector<std::uint8_t> file = encodeBmp(Bitmap::create(1, 1, PixelFormat::Bits8, palette).value());
    const std::size_t pixelOffset = file.size() - 4;
    file.resize(pixelOffset);
    for (std::int32_t y = 0; y < kHeight; ++y) {
        std::int32_t x = 0;
        while (x < kWidth) {
            const auto run = static_cast<std::uint8_t>(std::min(8 + (x * 7 + y) % 24, kWidth - x));
            file.push_back(run);
            file.push_back(static_cast<std::uint8_t>(x + y));
            x += run;
            if (kWidth - x >= 6) {
                file.insert(file.end(), {0, 6});
                for (int i = 0; i < 6; ++i)
                    file.push_back(static_cast<std::uint8_t>(x * 3 + i));
                x += 6;
            }
        }
        file.insert(file.end(), {0, 0});
    }
    file.insert(file.end(), {0, 1});
    put32(file, 2, static_cast<std::uint32_t>(file.size()));
    put32(file, 18, kWidth);
    put32(file, 22, kHeight);
    put32(file, 30, 1); // BI_RLE8
    put32(file, 34, static_cast<std::uint32_t>(file.size() - pixelOffset));
    return file;
}

const std::vector<std::uint8_t>& benchFile(const std::string& name)
{
    static const std::vector<std::uint8_t> rgb24 = rgb24File();
    static const std::vector<std::uint8_t> rle8 = rle8File();
    return name == "rgb24" ? rgb24 : rle8;
}

void BM_LoadBmp(benchmark::State& state, const std::string& name)
{
    const std::vector<std::uint8_t>& file = benchFile(name);
    if (!decodeBmp(file).ok()) {
        state.SkipWithError("the file does not decode");
        return;
    }
    for (auto _ : state) {
        Result<Bitmap> decoded = decodeBmp(file);
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}

void BM_LoadBmpQt(benchmark::State& state, const std::string& name)
{
    const std::vector<std::uint8_t>& file = benchFile(name);
    for (auto _ : state) {
        QImage image;
        const bool loaded = image.loadFromData(file.data(), static_cast<int>(file.size()), "BMP");
        if (!loaded) {
            state.SkipWithError("Qt does not load the file");
            return;
        }
        benchmark::DoNotOptimize(image);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}

} // namespace

BENCHMARK_CAPTURE(BM_LoadBmp, rgb24, std::string("rgb24"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadBmpQt, rgb24, std::string("rgb24"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadBmp, rle8, std::string("rle8"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadBmpQt, rle8, std::string("rle8"))->Unit(benchmark::kMicrosecond);
