// Checking a pixel test against a whole 1024 x 768 picture of 24 bits, for the copied
// test (the copy button's if, "step" checked) and for the strict test, exact and within
// a tolerance of 16, on a picture like a screen grab with the pattern at a few places
// and on a uniform picture; and the strict test's robustness figure in its one pass.
// Compare with BM_MemoryPass/24, one plain pass over the same bytes.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <utility>

#include "check/picture_check.h"
#include "check/row_masks.h"
#include "check/strict_robustness.h"
#include "image/bitmap.h"

using namespace hexopal;

namespace {

struct Scene {
    Bitmap bitmap;
    PointPattern pattern;
};

// Windows and buttons as flat rectangles on a grey desktop, a few gradients, and small
// dark marks like text; then the neighbourhood of one button corner copied to three
// more places.
Scene screenLikeScene()
{
    Bitmap b = Bitmap::create(1024, 768, PixelFormat::Bits24).value();
    b.fill({0, 0, 1024, 768}, 0xC0C0C0);
    std::mt19937 random(2026);
    const auto below = [&](int n) { return static_cast<std::int32_t>(random() % static_cast<unsigned>(n)); };
    const TColor palette[] = {0xFFFFFF, 0xF0F0F0, 0x808080, 0xD77800, 0x000000, 0xE1E1E1, 0x3C3C3C};
    for (int i = 0; i < 60; ++i) {
        const std::int32_t x = below(1000), y = below(740), w = 10 + below(300), h = 10 + below(200);
        b.fill({x, y, x + w, y + h}, palette[below(7)]);
    }
    for (std::int32_t y = 600; y < 700; ++y)
        for (std::int32_t x = 0; x < 1024; ++x)
            b.setPixel(x, y, makeTColor(static_cast<std::uint8_t>(x / 4), static_cast<std::uint8_t>(y), 128));
    for (int i = 0; i < 20000; ++i)
        b.setPixel(below(1024), below(768), 0x202020);
    const Point picked{300, 200};
    b.fill({picked.x, picked.y, picked.x + 40, picked.y + 12}, 0xD77800);
    b.setPixel(picked.x + 3, picked.y + 3, 0xFFFFFF);
    for (const Point to : {Point{700, 100}, Point{50, 500}, Point{900, 720}})
        for (std::int32_t dy = -6; dy <= 6; ++dy)
            for (std::int32_t dx = -6; dx <= 6; ++dx)
                b.setPixel(to.x + dx, to.y + dy, b.pixel(picked.x + dx, picked.y + dy));
    const PointPattern p = readPattern(b, picked, b.pixel(picked.x, picked.y), 6);
    return {std::move(b), p};
}

Scene screenLikeSceneWithin16()
{
    Scene scene = screenLikeScene();
    scene.pattern.tolerance = 16;
    return scene;
}

Scene uniformScene()
{
    Bitmap b = Bitmap::create(1024, 768, PixelFormat::Bits24).value();
    b.fill({0, 0, 1024, 768}, 0xFFFFFF);
    const PointPattern p = readPattern(b, {512, 384}, 0xFFFFFF, 6);
    return {std::move(b), p};
}

void timeCheck(benchmark::State& state, Scene (*make)(), TestForm form, RowCode code)
{
    if (!useRowCode(code)) {
        state.SkipWithError("this processor lacks that form");
        return;
    }
    const Scene scene = make();
    std::int64_t found = 0;
    for (auto _ : state) {
        const TestMatches m = checkTest(scene.bitmap, scene.pattern, form);
        found = m.count();
        benchmark::DoNotOptimize(found);
    }
    useRowCode(RowCode::Fastest);
    state.counters["points"] = static_cast<double>(found);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(scene.bitmap.bytes().size()));
}

void timeRobustness(benchmark::State& state, RowCode code)
{
    if (!useRowCode(code)) {
        state.SkipWithError("this processor lacks that form");
        return;
    }
    const Scene scene = screenLikeScene();
    int elsewhere = 0;
    for (auto _ : state) {
        elsewhere = strictRobustness(scene.bitmap, scene.pattern).elsewhere;
        benchmark::DoNotOptimize(elsewhere);
    }
    useRowCode(RowCode::Fastest);
    state.counters["elsewhere"] = elsewhere;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(scene.bitmap.bytes().size()));
}

const bool registered = [] {
    const struct {
        const char* name;
        Scene (*make)();
        TestForm form;
    } cases[] = {
        {"BM_CheckTest/specified/screen_like", screenLikeScene, TestForm::CopiedIf},
        {"BM_CheckTest/specified/uniform", uniformScene, TestForm::CopiedIf},
        {"BM_CheckTest/strict/screen_like", screenLikeScene, TestForm::Strict},
        {"BM_CheckTest/strict/uniform", uniformScene, TestForm::Strict},
        {"BM_CheckTest/strict_tolerance", screenLikeSceneWithin16, TestForm::Strict},
    };
    for (const auto& c : cases)
        benchmark::RegisterBenchmark(c.name, timeCheck, c.make, c.form, RowCode::Fastest)
            ->Unit(benchmark::kMicrosecond);
    // The same with the forms that processors without AVX-512 run.
    for (const auto& [code, form] : {std::pair{RowCode::Avx2, "avx2"}, std::pair{RowCode::Portable, "portable"}})
        for (const auto& c : cases)
            benchmark::RegisterBenchmark((std::string(c.name) + "/" + form).c_str(), timeCheck, c.make, c.form, code)
                ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_UniqueTolerance", timeRobustness, RowCode::Fastest)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_UniqueTolerance/avx2", timeRobustness, RowCode::Avx2)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_UniqueTolerance/portable", timeRobustness, RowCode::Portable)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
