// Loading a 3840 x 2160 RGB PNG (a screenshot of a 4K screen) from its file: the
// program's load beside QImage loading the same file, in the same run. The file is
// made at the start, by the program's own encoder.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QString>
#include <filesystem>
#include <variant>

#include "formats/picture_files.h"
#include "formats/png_codec.h"
#include "formats/whole_file.h"

namespace {

// Gradients under a pattern: rows that are neither all alike nor noise, so every
// filter type and the inflater do real work.
const std::string& screenshotPng()
{
    static const std::string name = [] {
        hexopal::Bitmap bitmap = hexopal::Bitmap::create(3840, 2160, hexopal::PixelFormat::Bits24).value();
        for (std::int32_t y = 0; y < bitmap.height(); ++y)
            for (std::int32_t x = 0; x < bitmap.width(); ++x)
                bitmap.setPixel(x, y, hexopal::makeTColor(x * 255 / 3840, y * 255 / 2160, (x ^ y) & 0xFF));
        const std::string file = (std::filesystem::temp_directory_path() / "hexopal-bench-3840x2160.png").string();
        (void)hexopal::replaceFile(file, hexopal::encodePng(bitmap).value());
        return file;
    }();
    return name;
}

} // namespace

static void BM_LoadPng(benchmark::State& state)
{
    const std::string& file = screenshotPng();
    for (auto _ : state) {
        auto loaded = hexopal::readPictureFile(file);
        if (!loaded || std::get<hexopal::Bitmap>(*loaded).width() != 3840)
            state.SkipWithError("the PNG did not load");
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LoadPng)->Unit(benchmark::kMillisecond);

static void BM_LoadPngQt(benchmark::State& state)
{
    const QString file = QString::fromStdString(screenshotPng());
    for (auto _ : state) {
        QImage image(file);
        if (image.width() != 3840)
            state.SkipWithError("the PNG did not load");
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_LoadPngQt)->Unit(benchmark::kMillisecond);
