// Checking a test file's pixel test against a folder of PNG captures, as hexopal-cli
// check does (BM_CheckFolder, the argument the number of threads), beside decoding the
// same files alone with libpng (BM_DecodeFolder/1). The folder holds the shared
// 1920 x 1080 and 3840 x 2160 screenshots three times each, as links.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <png.h>
#include <variant>

#include "formats/picture_files.h"
#include "formats/whole_file.h"
#include "report/capture_check.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kScreens[] = {"desktop-1920x1080.png", "desktop-3840x2160.png"};
constexpr int kCopies = 3;

// The captures, or none when the shared screenshots are absent.
const std::vector<std::string>& captureFiles()
{
    static const std::vector<std::string> files = [] {
        std::vector<std::string> made;
        const fs::path shared = fs::path(HEXOPAL_SHARED_DIR) / "screens";
        const fs::path folder = fs::temp_directory_path() / "hexopal-bench-captures";
        std::error_code ignored;
        fs::create_directories(folder, ignored);
        for (const char* screen : kScreens) {
            if (!fs::exists(shared / screen))
                return std::vector<std::string>{};
            for (int copy = 1; copy <= kCopies; ++copy) {
                const fs::path link = folder / (std::to_string(copy) + "-" + screen);
                fs::remove(link, ignored);
                fs::create_symlink(fs::absolute(shared / screen), link, ignored);
                made.push_back(link.string());
            }
        }
        return made;
    }();
    return files;
}

// The strict test of a point of the 1920 x 1080 screenshot, at step 6.
hexopal::NamedTest screenTest()
{
    const std::string file = (fs::path(HEXOPAL_SHARED_DIR) / "screens" / kScreens[0]).string();
    const hexopal::Bitmap picture = std::get<hexopal::Bitmap>(hexopal::readPictureFile(file).value());
    const hexopal::Point point{picture.width() / 3, picture.height() / 4};
    return {
        "bench.json",
        hexopal::pixelTestOfPick(picture, point, picture.pixel(point.x, point.y), 6, 0, hexopal::TestForm::Strict, {})};
}

} // namespace

static void BM_DecodeFolder(benchmark::State& state)
{
    const std::vector<std::string>& files = captureFiles();
    if (files.empty()) {
        state.SkipWithError("the shared screenshots are absent");
        return;
    }
    std::vector<std::uint8_t> pixels;
    for (auto _ : state) {
        for (const std::string& file : files) {
            const auto bytes = hexopal::readWholeFile(file);
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            if (!bytes || !png_image_begin_read_from_memory(&image, bytes->data(), bytes->size())) {
                state.SkipWithError("libpng did not read a capture");
                return;
            }
            image.format = PNG_FORMAT_RGB;
            pixels.resize(PNG_IMAGE_SIZE(image));
            png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
            benchmark::DoNotOptimize(pixels.data());
        }
    }
}
BENCHMARK(BM_DecodeFolder)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_CheckFolder(benchmark::State& state)
{
    const std::vector<std::string>& files = captureFiles();
    if (files.empty()) {
        state.SkipWithError("the shared screenshots are absent");
        return;
    }
    const std::vector<hexopal::NamedTest> tests{screenTest()};
    hexopal::CheckOptions options;
    options.threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        const auto checks = hexopal::checkCaptures(tests, files, options);
        if (checks.size() != files.size() || checks[0].error) {
            state.SkipWithError("a capture did not check");
            return;
        }
        benchmark::DoNotOptimize(checks.data());
    }
}
BENCHMARK(BM_CheckFolder)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
