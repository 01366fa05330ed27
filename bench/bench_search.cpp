// The colour search on a 1024 x 768 picture that lacks the colour, beside the plain
// column-major loop of pixel reads and beside a pass that only sums the same pixel
// bytes, and beside the fastest pass over them this code has: whole vectors loaded and
// compared, with no pixel work at all (how fast this machine streams the picture).
// Argument: bits per pixel, 24 or 32. The same search over the whole of a 3840 x 2160
// picture ("Find in whole picture") runs beside the plain pass over its bytes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>

#include "cpu/processor_features.h"
#include "image/bitmap.h"
#include "search/colour_search.h"

using namespace hexopal;

namespace {

// Random pixels; the colour searched for is made absent by clearing the lowest red
// bit of every pixel and searching for an odd red.
constexpr TColor kAbsent = makeTColor(0x81, 0x42, 0x24);

Bitmap pictureWithoutColour(PixelFormat format, std::int32_t width = kSearchColumns, std::int32_t height = kSearchRows)
{
    Bitmap bitmap = Bitmap::create(width, height, format).value();
    std::mt19937 random(20261217);
    for (std::uint8_t& byte : bitmap.bytes())
        byte = static_cast<std::uint8_t>(random());
    const std::size_t bytesPerPixel = static_cast<std::size_t>(bitsPerPixel(format) / 8);
    for (std::int32_t y = 0; y < bitmap.height(); ++y)
        for (std::size_t x = 0; x < static_cast<std::size_t>(bitmap.width()); ++x)
            bitmap.rowData(y)[x * bytesPerPixel + 2] &= 0xFE; // red is the third byte
    return bitmap;
}

PixelFormat formatOf(const benchmark::State& state) { return static_cast<PixelFormat>(state.range(0)); }

using Search = std::optional<Point> (*)(const Bitmap&, TColor, SearchArea) noexcept;

const Bitmap& picture4k()
{
    static const Bitmap bitmap = pictureWithoutColour(PixelFormat::Bits24, 3840, 2160);
    return bitmap;
}

void timeSearch(benchmark::State& state, Search search, SearchArea area = SearchArea::Image1)
{
    const Bitmap& bitmap = area == SearchArea::Image1 ? pictureWithoutColour(formatOf(state)) : picture4k();
    for (auto _ : state) {
        auto found = search(bitmap, kAbsent, area);
        benchmark::DoNotOptimize(found);
        if (found)
            state.SkipWithError("the colour should be absent");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bitmap.bytes().size()));
}

void BM_Search(benchmark::State& state) { timeSearch(state, findColour); }

void BM_SearchNaive(benchmark::State& state) { timeSearch(state, findColourByPixelReads); }

void BM_SearchWhole(benchmark::State& state) { timeSearch(state, findColour, SearchArea::WholePicture); }

void sumPixelBytes(benchmark::State& state, const Bitmap& bitmap)
{
    const std::size_t rowBytes = static_cast<std::size_t>(bitmap.width())
        * static_cast<std::size_t>(bitsPerPixel(bitmap.format()) / 8);
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (std::int32_t y = 0; y < bitmap.height(); ++y) {
            const std::uint8_t* row = bitmap.rowData(y);
            for (std::size_t i = 0; i < rowBytes; ++i)
                sum += row[i];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bitmap.bytes().size()));
}

void BM_MemoryPass(benchmark::State& state) { sumPixelBytes(state, pictureWithoutColour(formatOf(state))); }

void BM_MemoryPassWhole(benchmark::State& state) { sumPixelBytes(state, picture4k()); }

// Built for wide vectors as the search itself is.
HEXOPAL_WIDE_VECTORS
std::uint64_t leastWord(const std::uint64_t* words, std::size_t count, std::uint64_t key)
{
    std::uint64_t least = ~std::uint64_t{0};
    for (std::size_t i = 0; i < count; ++i)
        least = std::min(least, words[i] ^ key);
    return least;
}

void BM_MemoryStream(benchmark::State& state)
{
    const Bitmap bitmap = pictureWithoutColour(formatOf(state));
    const auto* words = reinterpret_cast<const std::uint64_t*>(bitmap.bytes().data());
    const std::size_t count = bitmap.bytes().size() / sizeof(std::uint64_t);
    for (auto _ : state) {
        std::uint64_t least = leastWord(words, count, 0x0123456789ABCDEF);
        benchmark::DoNotOptimize(least);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bitmap.bytes().size()));
}

} // namespace

BENCHMARK(BM_Search)->Arg(24)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchNaive)->Arg(24)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoryPass)->Arg(24)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoryStream)->Arg(24)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoryPassWhole)->Unit(benchmark::kMicrosecond);
