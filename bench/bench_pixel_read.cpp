// The pixel read over a whole 1024 x 768 picture, column by column as the colour
// search walks it.
#include <benchmark/benchmark.h>

#include "image/bitmap.h"

using namespace hexopal;

static void BM_PixelRead(benchmark::State& state)
{
    const auto format = static_cast<PixelFormat>(state.range(0));
    Bitmap b = Bitmap::create(1024, 768, format).value();
    b.fill({0, 0, 1024, 768}, 0x102030);
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (int x = 0; x < 1024; ++x)
            for (int y = 0; y < 768; ++y)
                sum += static_cast<std::uint32_t>(b.pixel(x, y));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(BM_PixelRead)->Arg(24)->Arg(32)->Unit(benchmark::kMicrosecond);
