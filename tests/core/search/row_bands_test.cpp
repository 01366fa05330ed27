#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "image/bitmap.h"
#include "search/colour_search.h"
#include "search/row_bands.h"

using namespace hexopal;

namespace {

// Matches given as points; a band walks its rows as the colour search does, each row
// looking left of the band's best column and up to the best column found by any band.
struct PointMatches {
    std::vector<std::vector<std::int32_t>> columnsOfRow; // sorted
    bool firstBandWaits = false; // until another band has found a match, for at most 50 ms

    PointMatches(std::int32_t rows, const std::vector<BandMatch>& points) : columnsOfRow(static_cast<std::size_t>(rows))
    {
        for (BandMatch p : points)
            columnsOfRow[static_cast<std::size_t>(p.y)].push_back(p.x);
        for (auto& columns : columnsOfRow)
            std::sort(columns.begin(), columns.end());
    }

    BandMatch operator()(std::int32_t begin, std::int32_t end, const std::atomic<std::int32_t>& bestFound) const
    {
        if (firstBandWaits && begin == 0) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
            while (bestFound.load() == kSearchColumns && std::chrono::steady_clock::now() < until) { }
        }
        BandMatch best{kSearchColumns, -1};
        for (std::int32_t y = begin; y < end; ++y) {
            const std::int32_t limit = bandLimit(best, bestFound);
            const auto& columns = columnsOfRow[static_cast<std::size_t>(y)];
            if (!columns.empty() && columns.front() < limit)
                best = {columns.front(), y};
        }
        return best;
    }
};

BandMatch firstInColumnOrder(const std::vector<BandMatch>& points)
{
    BandMatch first{kSearchColumns, -1};
    for (BandMatch p : points)
        if (first.y < 0 || p.x < first.x || (p.x == first.x && p.y < first.y))
            first = p;
    return first;
}

bool operator==(BandMatch a, BandMatch b) { return a.x == b.x && a.y == b.y; }

// Many matches in the same few columns, spread over every band, so that bands finish
// in any order and a band's match at the best column must still beat a lower band's.
TEST(RowBands, GiveTheFirstMatchInColumnOrderWhateverOrderBandsFinish)
{
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        std::vector<BandMatch> points;
        const int count = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i)
            points.push_back(
                {static_cast<std::int32_t>(500 + random() % 3), static_cast<std::int32_t>(random() % kSearchRows)});
        const PointMatches matches(kSearchRows, points);
        const BandMatch expected = firstInColumnOrder(points);
        const BandMatch found = searchRowBands(kSearchRows, kSearchColumns, BandSearch::of(matches));
        ASSERT_TRUE(found == expected) << "round " << round << ": (" << found.x << ", " << found.y << ") instead of ("
                                       << expected.x << ", " << expected.y << ")";
        ASSERT_TRUE(searchRowsInOrder(kSearchRows, kSearchColumns, BandSearch::of(matches)) == expected);
    }
}

// The top band holds back until a band below has found a match in the same column; the
// match above must still win.
TEST(RowBands, AMatchBelowFoundFirstDoesNotHideOneAboveInTheSameColumn)
{
    PointMatches matches(kSearchRows, {{500, 10}, {500, 300}, {501, 2}});
    matches.firstBandWaits = true;
    for (int round = 0; round < 20; ++round) {
        const BandMatch found = searchRowBands(kSearchRows, kSearchColumns, BandSearch::of(matches));
        ASSERT_TRUE(found == (BandMatch{500, 10})) << "(" << found.x << ", " << found.y << ")";
    }
}

TEST(RowBands, NoMatchAndEmptyAreas)
{
    const PointMatches none(kSearchRows, {});
    EXPECT_EQ(searchRowBands(kSearchRows, kSearchColumns, BandSearch::of(none)).y, -1);
    EXPECT_EQ(searchRowBands(0, kSearchColumns, BandSearch::of(none)).y, -1);
    EXPECT_EQ(searchRowBands(kSearchRows, 0, BandSearch::of(none)).y, -1);
}

// Searches from several threads at once: one holds the helper, the others search alone,
// and every answer is right.
TEST(RowBands, SearchesFromSeveralThreadsAtOnce)
{
    constexpr TColor kColour = 0x123456;
    std::vector<Bitmap> pictures;
    std::vector<Point> planted;
    for (int i = 0; i < 3; ++i) {
        Bitmap b = Bitmap::create(kSearchColumns, kSearchRows, i == 0 ? PixelFormat::Bits24 : PixelFormat::Bits32)
                       .value();
        b.fill(Rect{0, 0, kSearchColumns, kSearchRows}, 0);
        const Point p{100 + 300 * i, 700 - 200 * i};
        b.fill(Rect{p.x, p.y, p.x + 1, p.y + 1}, kColour);
        b.fill(Rect{p.x, kSearchRows - 1, p.x + 1, kSearchRows}, kColour); // same column, lower: not the answer
        pictures.push_back(std::move(b));
        planted.push_back(p);
    }
    std::vector<int> wrong(pictures.size(), 0);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        threads.emplace_back([&, i] {
            for (int round = 0; round < 200; ++round)
                if (findColour(pictures[i], kColour) != planted[i])
                    ++wrong[i];
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong, std::vector<int>(pictures.size(), 0));
}

} // namespace
