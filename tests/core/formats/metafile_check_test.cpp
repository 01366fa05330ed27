#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "base/byte_writer.h"
#include "formats/metafile_check.h"
#include "support/temp_folder.h"

using namespace hexopal;

namespace {

// An enhanced metafile: the 88-byte header (bounds 0,0,9,19; frame 2540 x 5080
// hundredths of a millimetre; two handles), the given records, then the end record.
std::vector<std::uint8_t> emf(const std::vector<std::vector<std::uint32_t>>& records = {})
{
    ByteWriter w;
    w.u32(1).u32(88).u32(0).u32(0).u32(9).u32(19).u32(0).u32(0).u32(2540).u32(5080);
    w.u32(0x464D4520).u32(0x10000).u32(0).u32(0).u16(2).u16(0).u32(0).u32(0).u32(0);
    w.u32(1024).u32(768).u32(320).u32(240);
    for (const auto& record : records)
        for (std::uint32_t v : record)
            w.u32(v);
    w.u32(14).u32(20).u32(0).u32(16).u32(20);
    return w.bytes;
}

// A Windows metafile: an optional placeable header (box 0,0,1440,720 at 1440 per
// inch), the 18-byte header with one object slot, the given records (in 16-bit
// words, size and function included), then the end record.
std::vector<std::uint8_t> wmf(const std::vector<std::vector<std::uint16_t>>& records = {}, bool placeable = true)
{
    ByteWriter w;
    if (placeable) {
        const std::uint16_t words[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 1440, 720, 1440, 0, 0};
        std::uint16_t sum = 0;
        for (std::uint16_t word : words) {
            w.u16(word);
            sum ^= word;
        }
        w.u16(sum);
    }
    w.u16(1).u16(9).u16(0x0300).u32(0).u16(1).u32(64).u16(0);
    for (const auto& record : records)
        for (std::uint16_t v : record)
            w.u16(v);
    w.u32(3).u16(0);
    return w.bytes;
}

const char* const kNotValid = "Metafile is not valid";

} // namespace

TEST(EmfCheck, SizeFromFrameElseBounds)
{
    const auto info = checkEmf(emf());
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info->width, 96);
    EXPECT_EQ(info->height, 192);
    EXPECT_EQ(info->length, 108u);

    ByteWriter noFrame{emf()};
    noFrame.setU32(32, 0);
    const auto fromBounds = checkEmf(noFrame.bytes);
    ASSERT_TRUE(fromBounds.ok());
    EXPECT_EQ(fromBounds->width, 10);
    EXPECT_EQ(fromBounds->height, 20);
}

TEST(EmfCheck, BytesAfterTheEndRecordAreNotPartOfTheDrawing)
{
    ByteWriter w{emf()};
    w.zeros(13);
    EXPECT_EQ(checkEmf(w.bytes)->length, 108u);
}

TEST(EmfCheck, RecordsThatPassTheChecks)
{
    const std::vector<std::pair<const char*, std::vector<std::vector<std::uint32_t>>>> cases{
        {"polyline16 of two points", {{87, 36, 0, 0, 0, 0, 2, 0x00010001, 0x00020002}}},
        {"save then restore", {{33, 8}, {34, 12, 0xFFFFFFFF}}},
        {"pen created and selected", {{38, 28, 1, 0, 1, 0, 0}, {37, 12, 1}}},
        {"stock object selected", {{37, 12, 0x80000007}}},
        {"comment", {{70, 16, 4, 0x12345678}}},
    };
    for (const auto& [what, records] : cases)
        EXPECT_TRUE(checkEmf(emf(records)).ok()) << what;
}

TEST(EmfCheck, DamagedFilesAreRefused)
{
    // clang-format off
    const std::vector<std::pair<const char*, std::function<std::vector<std::uint8_t>()>>> cases{
        {"empty", [] { return std::vector<std::uint8_t>{}; }},
        {"header only", [] { auto b = emf(); b.resize(88); return b; }},
        {"signature", [] { ByteWriter w{emf()}; w.setU32(40, 0x464D4521); return w.bytes; }},
        {"header size 84", [] { ByteWriter w{emf()}; w.setU32(4, 84); return w.bytes; }},
        {"no handles", [] { ByteWriter w{emf()}; w.setU16(56, 0); return w.bytes; }},
        {"description past the header", [] { ByteWriter w{emf()}; w.setU32(60, 4); w.setU32(64, 84); return w.bytes; }},
        {"record size not a multiple of 4", [] { return emf({{9, 18, 0, 0, 0}}); }},
        {"record past the end", [] { return emf({{9, 4000, 0, 0}}); }},
        {"end record cut off", [] { auto b = emf(); b.resize(b.size() - 4); return b; }},
        {"unknown record type", [] { return emf({{200, 8}}); }},
        {"second header", [] { return emf({{1, 8}}); }},
        {"polyline16 counts more points", [] { return emf({{87, 36, 0, 0, 0, 0, 100, 1, 2}}); }},
        {"polypolygon16 counts disagree", [] { return emf({{91, 44, 0, 0, 0, 0, 1, 3, 2, 1, 2}}); }},
        {"text longer than its record",
         [] { return emf({{84, 76, 0, 0, 0, 0, 1, 0, 0, 0, 0, 50, 76, 0, 0, 0, 0, 0, 0}}); }},
        {"object index past the table", [] { return emf({{37, 12, 5}}); }},
        {"object index 0", [] { return emf({{38, 28, 0, 0, 1, 0, 0}}); }},
        {"restore without save", [] { return emf({{34, 12, 0xFFFFFFFF}}); }},
        {"restore forward", [] { return emf({{33, 8}, {34, 12, 1}}); }},
        {"comment longer than its record", [] { return emf({{70, 16, 40, 0}}); }},
        {"EMF+ record past its comment", [] { return emf({{70, 28, 16, 0x2B464D45, 0x4001, 64, 0}}); }},
    };
    // clang-format on
    for (const auto& [what, make] : cases) {
        const auto result = checkEmf(make());
        ASSERT_FALSE(result.ok()) << what;
        EXPECT_EQ(result.error().message, kNotValid) << what;
    }
}

TEST(EmfCheck, HeaderThatCrashedTheDrawingLibrary)
{
    // 12 bytes: a header record of size 11. The EMF drawing library crashed on it.
    const auto bytes = TempFolder::read(std::string(HEXOPAL_TEST_DATA_DIR)
                                        + "/metafiles/emf_header_record_size_11.emf");
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_FALSE(checkEmf(bytes).ok());
}

TEST(WmfCheck, PlaceableSizeFromBoxAndInch)
{
    const auto info = checkWmf(wmf());
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info->width, 96);
    EXPECT_EQ(info->height, 48);
    EXPECT_EQ(info->length, 22u + 18u + 6u);
    EXPECT_TRUE(isPlaceableWmf(wmf()));
    EXPECT_FALSE(isPlaceableWmf(wmf({}, false)));
}

TEST(WmfCheck, WithoutPlaceableHeaderTheExtentIsFittedTo1024x768)
{
    const auto fitted = checkWmf(wmf({{5, 0, 0x020C, 300, 2000}}, false)); // SETWINDOWEXT y=300, x=2000
    ASSERT_TRUE(fitted.ok());
    EXPECT_EQ(fitted->width, 1024);
    EXPECT_EQ(fitted->height, 154);
    const auto small = checkWmf(wmf({{5, 0, 0x020C, 30, 40}}, false));
    EXPECT_EQ(small->width, 40);
    EXPECT_EQ(small->height, 30);
    const auto none = checkWmf(wmf({}, false));
    EXPECT_EQ(none->width, 1024);
    EXPECT_EQ(none->height, 768);
}

TEST(WmfCheck, ObjectsTakeFreeSlots)
{
    const std::vector<std::uint16_t> pen{8, 0, 0x02FA, 0, 1, 0, 0, 0};
    const std::vector<std::uint16_t> select0{4, 0, 0x012D, 0};
    const std::vector<std::uint16_t> delete0{4, 0, 0x01F0, 0};
    EXPECT_TRUE(checkWmf(wmf({pen, select0, delete0, pen})).ok());
    EXPECT_FALSE(checkWmf(wmf({pen, pen})).ok()) << "one slot only";
    EXPECT_FALSE(checkWmf(wmf({select0})).ok()) << "nothing to select";
    EXPECT_FALSE(checkWmf(wmf({pen, delete0, select0})).ok()) << "deleted";
}

TEST(WmfCheck, DamagedFilesAreRefused)
{
    // clang-format off
    const std::vector<std::pair<const char*, std::function<std::vector<std::uint8_t>()>>> cases{
        {"empty", [] { return std::vector<std::uint8_t>{}; }},
        {"checksum", [] { ByteWriter w{wmf()}; w.setU16(20, 1); return w.bytes; }},
        {"inch 0", [] {
             ByteWriter w{wmf()};
             w.setU16(14, 0);
             w.setU16(20, (w.bytes[20] | w.bytes[21] << 8) ^ 1440);
             return w.bytes;
         }},
        {"header words 8", [] { ByteWriter w{wmf()}; w.setU16(24, 8); return w.bytes; }},
        {"version 2", [] { ByteWriter w{wmf()}; w.setU16(26, 0x0200); return w.bytes; }},
        {"record of 2 words", [] { return wmf({{2, 0, 0x0201}}); }},
        {"record past the end", [] { return wmf({{50, 0, 0x0201, 0, 0}}); }},
        {"record over the largest size",
         [] {
             std::vector<std::uint16_t> record(70, 0); // the header allows 64 words
             record[0] = 70;
             record[2] = 0x0201;
             return wmf({record});
         }},
        {"end record missing", [] { auto b = wmf(); b.resize(b.size() - 6); return b; }},
        {"polygon counts more points", [] { return wmf({{6, 0, 0x0324, 50, 1, 1}}); }},
        {"text longer than its record", [] { return wmf({{6, 0, 0x0521, 40, 0, 0}}); }},
        {"escape longer than its record", [] { return wmf({{6, 0, 0x0626, 15, 100, 0}}); }},
        {"fixed record too short", [] { return wmf({{4, 0, 0x0418, 0}}); }},
    };
    // clang-format on
    for (const auto& [what, make] : cases) {
        const auto result = checkWmf(make());
        ASSERT_FALSE(result.ok()) << what;
        EXPECT_EQ(result.error().message, kNotValid) << what;
    }
}

TEST(MetafileCheck, SharedMetafilesPassOrAreRefused)
{
    const std::filesystem::path folder = std::filesystem::path(HEXOPAL_SHARED_DIR) / "metafiles";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no shared metafiles at " << folder;
    int sound = 0;
    int damaged = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".emf" && ext != ".wmf")
            continue;
        const auto bytes = TempFolder::read(entry.path().string());
        const auto info = ext == ".emf" ? checkEmf(bytes) : checkWmf(bytes);
        if (entry.path().parent_path().filename() == "emf-corrupted") {
            ++damaged;
            if (!info.ok()) {
                EXPECT_EQ(info.error().message, kNotValid);
            }
            continue;
        }
        ++sound;
        ASSERT_TRUE(info.ok()) << entry.path();
        EXPECT_GT(info->width, 0) << entry.path();
        EXPECT_GT(info->height, 0) << entry.path();
        EXPECT_LE(info->length, bytes.size());
    }
    EXPECT_EQ(sound, 104 + 18);
    EXPECT_EQ(damaged, 20);
}

TEST(EmfCheck, EveryRecordTypeCutToTypeAndSizeIsReadSafely)
{
    for (std::uint32_t type = 0; type <= 130; ++type) {
        // Last in the file, so a read past the record would leave the buffer.
        const std::vector<std::uint8_t> whole = emf();
        ByteWriter w{std::vector<std::uint8_t>(whole.begin(), whole.begin() + 88)}; // the header alone
        w.u32(type).u32(8);
        EXPECT_FALSE(checkEmf(w.bytes).ok()) << type;
        const auto beforeEnd = checkEmf(emf({{type, 8}}));
        if (!beforeEnd.ok()) {
            EXPECT_EQ(beforeEnd.error().message, kNotValid) << type;
        }
    }
}

TEST(WmfCheck, EveryRecordFunctionCutToSizeAndFunctionIsReadSafely)
{
    for (std::uint32_t parameters = 0; parameters < 16; ++parameters)
        for (std::uint32_t index = 0; index < 256; ++index) {
            const auto function = static_cast<std::uint16_t>(parameters << 8 | index);
            const std::vector<std::uint8_t> whole = wmf();
            ByteWriter w{std::vector<std::uint8_t>(whole.begin(), whole.end() - 6)}; // without the end record
            w.u32(3).u16(function);
            const auto result = checkWmf(w.bytes);
            // Only the end record itself can end such a file.
            EXPECT_EQ(result.ok(), function == 0) << function;
        }
}
