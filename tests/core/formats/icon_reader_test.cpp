#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "base/byte_writer.h"
#include "formats/icon_reader.h"
#include "formats/picture_files.h"
#include "support/temp_folder.h"

using namespace hexopal;

namespace {

// A 2 x 2 icon with a 1-bit image: directory, one entry, a 40-byte header, a
// two-colour table, two colour rows and two mask rows of 4 bytes each.
std::vector<std::uint8_t> tinyIcon()
{
    ByteWriter w;
    w.u16(0).u16(1).u16(1); // reserved, type, count
    w.u8(2).u8(2).u8(2).u8(0).u16(1).u16(1).u32(64).u32(22); // entry: 2 x 2, 64 bytes at 22
    w.u32(40).u32(2).u32(4).u16(1).u16(1).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    w.u32(0x000000).u32(0xFFFFFF);
    w.u32(0x40000000).u32(0x80000000); // colour rows
    w.u32(0).u32(0); // mask rows
    EXPECT_EQ(w.bytes.size(), 86u);
    return w.bytes;
}

// A 2 x 3 icon holding a PNG whose IHDR is all that is checked.
std::vector<std::uint8_t> pngIcon(std::uint32_t width, std::uint32_t height)
{
    ByteWriter w;
    w.u16(0).u16(1).u16(1);
    w.u8(2).u8(3).u8(0).u8(0).u16(1).u16(32).u32(33).u32(22);
    for (int b : {0x89, int{'P'}, int{'N'}, int{'G'}, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, int{'I'}, int{'H'}, int{'D'},
                  int{'R'}})
        w.u8(b);
    for (std::uint32_t side : {width, height})
        w.u8(side >> 24).u8(side >> 16).u8(side >> 8).u8(side);
    w.u8(8).u8(6).u8(0).u8(0).u8(0).u32(0); // depth, colour type, methods, CRC
    return w.bytes;
}

} // namespace

TEST(IconReader, SizeComesFromTheFirstImage)
{
    EXPECT_EQ(checkIcon(tinyIcon())->width, 2);
    EXPECT_EQ(checkIcon(tinyIcon())->height, 2);
    const auto png = checkIcon(pngIcon(2, 3));
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png->width, 2);
    EXPECT_EQ(png->height, 3);
}

TEST(IconReader, DamagedIconsAreRefused)
{
    const std::vector<std::pair<const char*, std::function<void(ByteWriter&)>>> damage{
        {"reserved word", [](ByteWriter& w) { w.setU16(0, 1); }},
        {"cursor type", [](ByteWriter& w) { w.setU16(2, 2); }},
        {"no images", [](ByteWriter& w) { w.setU16(4, 0); }},
        {"more entries than the file holds", [](ByteWriter& w) { w.setU16(4, 3); }},
        {"image past the end", [](ByteWriter& w) { w.setU32(14, 65); }},
        {"image length 0", [](ByteWriter& w) { w.setU32(14, 0); }},
        {"offset past the end", [](ByteWriter& w) { w.setU32(18, 0xFFFFFFF0); }},
        {"image over the directory", [](ByteWriter& w) { w.setU32(18, 6); }},
        {"header size 12", [](ByteWriter& w) { w.setU32(22, 12); }},
        {"width 0", [](ByteWriter& w) { w.setU32(26, 0); }},
        {"negative height", [](ByteWriter& w) { w.setU32(30, 0xFFFFFFFC); }},
        {"huge width", [](ByteWriter& w) { w.setU32(26, 65535); }},
        {"3 bits per pixel", [](ByteWriter& w) { w.setU16(36, 3); }},
        {"two planes", [](ByteWriter& w) { w.setU16(34, 2); }},
        {"run-length compressed", [](ByteWriter& w) { w.setU32(38, 2); }},
        {"more colours than 1 bit holds", [](ByteWriter& w) { w.setU32(54, 3); }},
        {"colour rows cut off",
         [](ByteWriter& w) {
             w.bytes.resize(74);
             w.setU32(14, 52);
         }},
    };
    for (const auto& [what, change] : damage) {
        ByteWriter w{tinyIcon()};
        change(w);
        const auto result = checkIcon(w.bytes);
        ASSERT_FALSE(result.ok()) << what;
        EXPECT_EQ(result.error().message, "Icon image is not valid") << what;
    }
    for (auto [width, height] : {std::pair{0u, 3u}, std::pair{2u, 0u}, std::pair{1025u, 2u}, std::pair{60000u, 60000u}})
        EXPECT_FALSE(checkIcon(pngIcon(width, height)).ok()) << width << "x" << height;
    EXPECT_FALSE(checkIcon({}).ok());
}

TEST(IconReader, FirstImageAloneKeepsItsPixelsAndGivesItsOwnSize)
{
    ByteWriter w{tinyIcon()};
    w.bytes[6] = 16; // the directory disagrees with the image
    w.bytes[7] = 32;
    const std::vector<std::uint8_t> first = firstIconImage(w.bytes);
    ASSERT_EQ(first.size(), w.bytes.size());
    EXPECT_EQ(first[6], 2);
    EXPECT_EQ(first[7], 2);
    EXPECT_TRUE(std::equal(first.begin() + 22, first.end(), w.bytes.begin() + 22));
}

TEST(IconReader, SharedIconsLoadOrFailWithTheirMessage)
{
    const std::filesystem::path folder = std::filesystem::path(HEXOPAL_SHARED_DIR) / "icons";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no shared icons at " << folder;
    // The bomb's image header claims 65535 x 32767 pixels in 176 bytes.
    const std::map<std::string, std::pair<int, int>> sizes{
        {"black_and_white.ico", {16, 16}}, {"hopper.ico", {16, 16}},      {"hopper_256x256.ico", {256, 256}},
        {"hopper_draw.ico", {16, 16}},     {"hopper_mask.ico", {16, 16}}, {"hopper_unexpected.ico", {16, 16}},
        {"pillow.ico", {256, 256}},
    };
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const auto loaded = readPictureFile(entry.path().string());
        ++seen;
        if (name == "decompression_bomb.ico") {
            ASSERT_FALSE(loaded.ok());
            EXPECT_EQ(loaded.error().message, "Icon image is not valid");
            continue;
        }
        ASSERT_TRUE(loaded.ok()) << name << ": " << loaded.error().message;
        const auto& icon = std::get<Graphic>(*loaded);
        EXPECT_EQ(icon.format, GraphicFormat::Icon);
        EXPECT_EQ(icon.bytes, TempFolder::read(entry.path().string())) << name;
        ASSERT_TRUE(sizes.count(name)) << name;
        EXPECT_EQ(std::pair(icon.width, icon.height), sizes.at(name)) << name;
    }
    EXPECT_EQ(seen, 8);
}
