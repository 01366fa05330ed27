#pragma once
// Rows searched in bands on the calling thread and on one helper thread, for searches
// over pictures large enough that streaming their bytes from memory is what takes the
// time: two processors read about twice as fast as one.

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace hexopal {

// The first match of a band in column order; y is -1 when the band has none.
struct BandMatch {
    std::int32_t x;
    std::int32_t y;
};

// Searches rows [begin, end) and gives their first match in column order, looking only
// at x below `columns` and, row by row, below bandLimit.
struct BandSearch {
    const void* context;
    BandMatch (*search)(const void* context, std::int32_t begin, std::int32_t end,
                        const std::atomic<std::int32_t>& bestFound);

    template <typename Search> static BandSearch of(const Search& search)
    {
        return {
            &search,
            [](const void* context, std::int32_t begin, std::int32_t end, const std::atomic<std::int32_t>& bestFound) {
                return (*static_cast<const Search*>(context))(begin, end, bestFound);
            }};
    }
};

// Where the next row of a band stops looking: left of the band's own best column, and
// up to the best column any band has found, inclusive (a band above may hold a match in
// that same column, which wins by its row).
inline std::int32_t bandLimit(BandMatch bandBest, const std::atomic<std::int32_t>& bestFound)
{
    return std::min(bandBest.x, bestFound.load(std::memory_order_relaxed) + 1);
}

// The first match in column order over rows 0..rows-1: the smallest x, then the smallest
// y. Small areas, a machine with one processor, or a helper busy with another search run
// on the calling thread alone. Allocates nothing once the helper thread exists.
BandMatch searchRowBands(std::int32_t rows, std::int32_t columns, BandSearch search) noexcept;

// The same on the calling thread alone, whatever the size: the reference the bands are
// checked against.
BandMatch searchRowsInOrder(std::int32_t rows, std::int32_t columns, BandSearch search) noexcept;

} // namespace hexopal
