#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "search/row_scan24.h"

using namespace hexopal;

namespace {

constexpr Stored24 kColour = 0x00A1B2C3; // blue C3, green B2, red A1

// A row of exactly `pixels` pixels (no spare bytes, so a read past it is caught by the
// sanitizers) with random bytes, none of whose pixels is the colour.
std::vector<std::uint8_t> randomRow(std::int32_t pixels, std::mt19937& random)
{
    std::vector<std::uint8_t> row(3 * static_cast<std::size_t>(pixels));
    for (std::uint8_t& byte : row)
        byte = static_cast<std::uint8_t>(random());
    for (std::size_t i = 0; i < row.size(); i += 3)
        if (row[i] == 0xC3)
            row[i] = 0;
    return row;
}

void plant(std::vector<std::uint8_t>& row, std::size_t byteOffset)
{
    row[byteOffset] = 0xC3;
    row[byteOffset + 1] = 0xB2;
    row[byteOffset + 2] = 0xA1;
}

// Every length up to 70 pixels covers the paired, single and partial blocks of the
// vector form; both forms must give the first matching pixel.
TEST(RowScan24, FindsTheFirstPixelOfTheColourAtEveryPlaceAndLength)
{
    std::mt19937 random(7);
    for (std::int32_t pixels = 0; pixels <= 70; ++pixels) {
        auto row = randomRow(pixels, random);
        EXPECT_EQ(firstPixel24(row.data(), pixels, kColour), pixels) << pixels;
        EXPECT_EQ(firstPixel24Portable(row.data(), pixels, kColour), pixels) << pixels;
        for (std::int32_t at = 0; at < pixels; ++at) {
            auto planted = row;
            plant(planted, 3 * static_cast<std::size_t>(at));
            if (at + 5 < pixels)
                plant(planted, 3 * static_cast<std::size_t>(at + 5)); // a later match changes nothing
            EXPECT_EQ(firstPixel24(planted.data(), pixels, kColour), at) << pixels << " " << at;
            EXPECT_EQ(firstPixel24Portable(planted.data(), pixels, kColour), at) << pixels << " " << at;
        }
    }
}

TEST(RowScan24, BytesAcrossTwoPixelsAreNoMatch)
{
    std::mt19937 random(8);
    for (std::int32_t pixels : {2, 17, 33, 64}) {
        for (std::size_t shift : {1, 2}) {
            auto row = randomRow(pixels, random);
            plant(row, 3 * static_cast<std::size_t>(pixels - 2) + shift);
            EXPECT_EQ(firstPixel24(row.data(), pixels, kColour), pixels) << pixels << " " << shift;
            EXPECT_EQ(firstPixel24Portable(row.data(), pixels, kColour), pixels) << pixels << " " << shift;
        }
    }
}

TEST(RowScan24, PixelsFromTheLimitOnAreNotSearched)
{
    std::mt19937 random(9);
    auto row = randomRow(64, random);
    plant(row, 3 * 40);
    for (std::int32_t limit : {0, 1, 16, 39, 40}) {
        EXPECT_EQ(firstPixel24(row.data(), limit, kColour), limit) << limit;
        EXPECT_EQ(firstPixel24Portable(row.data(), limit, kColour), limit) << limit;
    }
    EXPECT_EQ(firstPixel24(row.data(), 41, kColour), 40);
}

} // namespace
