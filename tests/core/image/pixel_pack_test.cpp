#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "image/pixel_pack.h"

using namespace hexopal;

namespace {

// Every width up to 70 covers whole vector stores, the pixels after them and the edge
// cases; bytes past the packed row must stay untouched.
TEST(PixelPack, BgrxRowsPackToBgrAndWriteNothingPastTheRow)
{
    constexpr std::uint8_t kGuard = 0xA5;
    std::mt19937 random(3);
    using Pack = void (*)(const std::uint8_t*, std::uint8_t*, std::int32_t) noexcept;
    for (Pack pack : {Pack{packBgrxRow}, Pack{packBgrxRowAvx2}, Pack{packBgrxRowPortable}})
        for (std::int32_t width = 0; width <= 70; ++width) {
            std::vector<std::uint8_t> from(4 * static_cast<std::size_t>(width));
            for (std::uint8_t& byte : from)
                byte = static_cast<std::uint8_t>(random());
            std::vector<std::uint8_t> expected(3 * static_cast<std::size_t>(width) + 64, kGuard);
            for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x)
                for (std::size_t c = 0; c < 3; ++c)
                    expected[3 * x + c] = from[4 * x + c];
            std::vector<std::uint8_t> to(expected.size(), kGuard);
            pack(from.data(), to.data(), width);
            EXPECT_EQ(to, expected) << "width " << width;
        }
}

} // namespace
