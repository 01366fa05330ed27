// Inputs that once crashed, hung or exhausted a reader: each must now load or fail
// with a message, through the same path as a file load.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <variant>

#include "formats/picture_files.h"
#include "image/bitmap.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> regressionFiles(const char* reader)
{
    std::vector<fs::path> files;
    const fs::path dir = fs::path(HEXOPAL_TEST_DATA_DIR) / "regressions" / reader;
    if (fs::is_directory(dir))
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    return files;
}

struct ReaderCase {
    const char* folder;
    hexopal::PictureFileKind kind;
};

constexpr std::array<ReaderCase, 5> kReaders{{
    {"bmp", hexopal::PictureFileKind::Bitmap},
    {"icon", hexopal::PictureFileKind::Icon},
    {"emf", hexopal::PictureFileKind::Emf},
    {"wmf", hexopal::PictureFileKind::Wmf},
    {"png", hexopal::PictureFileKind::Png},
}};

class Regressions : public testing::TestWithParam<ReaderCase> { };

} // namespace

TEST_P(Regressions, InputsLoadOrFailCleanly)
{
    for (const fs::path& file : regressionFiles(GetParam().folder)) {
        SCOPED_TRACE(file.filename().string());
        const std::vector<std::uint8_t> bytes = readAll(file);
        auto result = hexopal::loadPictureBytes(GetParam().kind, bytes);
        if (!result) {
            EXPECT_FALSE(result.error().message.empty());
        } else if (const auto* bitmap = std::get_if<hexopal::Bitmap>(&*result)) {
            EXPECT_LE(bitmap->bytes().size(), hexopal::kMaxPixelBytes);
        } else {
            EXPECT_EQ(std::get<hexopal::Graphic>(*result).bytes, bytes);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, Regressions, testing::ValuesIn(kReaders),
                         [](const testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.folder); });

TEST(Regressions, BitmapWithoutColumnsHasNoRowsEither)
{
    const fs::path file = fs::path(HEXOPAL_TEST_DATA_DIR) / "regressions" / "bmp" / "zero_width_two_billion_rows.bmp";
    auto result = hexopal::loadPictureBytes(hexopal::PictureFileKind::Bitmap, readAll(file));
    ASSERT_TRUE(result);
    const auto& bitmap = std::get<hexopal::Bitmap>(*result);
    EXPECT_EQ(bitmap.width(), 0);
    EXPECT_EQ(bitmap.height(), 0);
}
