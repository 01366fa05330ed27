// PNG files nobody on this project wrote (the PngSuite and libpng's own test files),
// each decoded by Pillow as an independent reference and compared pixel by pixel,
// and libpng's damaged files, each refused or read without harm.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/png_codec.h"
#include "support/bmp_test_files.h"
#include "support/temp_folder.h"

using namespace hexopal;
using namespace hexopal::test;
namespace fs = std::filesystem;

namespace {

const fs::path kSuite = fs::path(HEXOPAL_SHARED_DIR) / "pngsuite";

std::vector<fs::path> pngsIn(const fs::path& dir)
{
    std::vector<fs::path> files;
    if (fs::is_directory(dir))
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().extension() == ".png")
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

bool havePillow() { return std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") == 0; }

// "" when the bitmap holds Pillow's pixels, each channel within the dump's tolerance;
// otherwise the first difference.
std::string differenceFromDump(const Bitmap& bitmap, const fs::path& dump)
{
    std::ifstream in(dump, std::ios::binary);
    int width = 0;
    int height = 0;
    int tolerance = 0;
    in >> width >> height >> tolerance;
    in.get();
    const std::vector<std::uint8_t> rgb{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (width != bitmap.width() || height != bitmap.height())
        return "size " + std::to_string(bitmap.width()) + "x" + std::to_string(bitmap.height()) + ", Pillow's "
            + std::to_string(width) + "x" + std::to_string(height);
    if (rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
        return "Pillow's dump is short";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
            const TColor expected = makeTColor(p[0], p[1], p[2]);
            const TColor got = bitmap.pixel(x, y);
            const auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
            if (!near(redOf(got), p[0]) || !near(greenOf(got), p[1]) || !near(blueOf(got), p[2]))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is "
                    + std::to_string(bitmap.pixel(x, y)) + ", Pillow's " + std::to_string(expected);
        }
    return "";
}

} // namespace

TEST(PngSuite, EveryFileDecodesAsPillowDecodesIt)
{
    std::vector<fs::path> files = pngsIn(kSuite / "basic");
    const std::vector<fs::path> more = pngsIn(kSuite / "testpngs");
    files.insert(files.end(), more.begin(), more.end());
    if (files.empty())
        GTEST_SKIP() << "no PNG test files in " << kSuite << " (the shared test data is absent)";
    if (!havePillow())
        GTEST_SKIP() << "no python3 with Pillow (Debian package python3-pil)";

    TempFolder dumps;
    std::string command = "/usr/bin/python3 '" HEXOPAL_TEST_SUPPORT_DIR "/pillow_rgb.py' '" + dumps.path().string()
        + "'";
    for (const fs::path& file : files)
        command += " '" + file.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    int compared = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const Result<Bitmap> bitmap = decodePng(readFileBytes(file));
        const fs::path dump = dumps.path() / (file.filename().string() + ".rgb");
        if (!fs::exists(dump)) {
            EXPECT_FALSE(bitmap) << "Pillow refuses it";
            continue;
        }
        ASSERT_TRUE(bitmap) << bitmap.error().message;
        EXPECT_EQ(differenceFromDump(*bitmap, dump), "");
        ++compared;
    }
    EXPECT_GE(compared, 150); // the 155 files of the two folders, but a few Pillow may refuse
}

TEST(PngSuite, DamagedFilesAreRefusedOrReadWithoutHarm)
{
    const std::vector<fs::path> files = pngsIn(kSuite / "testpngs" / "crashers");
    if (files.empty())
        GTEST_SKIP() << "no damaged PNG files in " << kSuite / "testpngs" / "crashers"
                     << " (the shared test data is absent)";
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const Result<Bitmap> bitmap = decodePng(readFileBytes(file));
        if (bitmap)
            EXPECT_LE(bitmap->bytes().size(), kMaxPixelBytes);
        else
            EXPECT_FALSE(bitmap.error().message.empty());
    }
}
