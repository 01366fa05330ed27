// Inputs that once crashed, hung or exhausted a reader: each must now load or fail
// with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "bmp_codec.h"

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

} // namespace

TEST(Regressions, BmpInputsLoadOrFailCleanly)
{
    for (const fs::path& file : regressionFiles("bmp")) {
        SCOPED_TRACE(file.filename().string());
        auto result = hexopal::decodeBmp(readAll(file));
        if (!result)
            EXPECT_FALSE(result.error().message.empty());
        else
            EXPECT_LE(result->bytes().size(), hexopal::kMaxPixelBytes);
    }
}
