// The patches' PNG files: their names, the files read back pixel for pixel, and Save
// patch... into a folder, with its errors naming the file and the cause.
#include <gtest/gtest.h>

#include <filesystem>

#include "formats/png_codec.h"
#include "formats/whole_file.h"
#include "patch/patch_files.h"
#include "patch/patch_fragments.h"
#include "support/temp_folder.h"

using namespace hexopal;

namespace {

// A patch whose pixels run through every channel's extremes and the values between.
Patch patchOf(std::int32_t width, std::int32_t height, Point point)
{
    Patch patch{width, height, point, {}};
    for (std::int32_t i = 0; i < width * height; ++i)
        patch.pixels.push_back(i % 7 == 0
                                   ? kWhite
                                   : makeTColor(static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 11),
                                                static_cast<std::uint8_t>(255 - i)));
    return patch;
}

PatchTest testOf(PatchMatch match, Point point, Point origin)
{
    return {patchOf(3, 3, {1, 1}),
            match,
            match == PatchMatch::Tolerant ? 8 : 0,
            match == PatchMatch::Correlation ? 0.9 : 0.0,
            point,
            {origin, 640, 480}};
}

} // namespace

TEST(PatchFiles, ReadBackPixelForPixel)
{
    TempFolder folder;
    // The smallest, one clipped at a corner, and the largest.
    for (const Patch& patch : {patchOf(3, 3, {1, 1}), patchOf(2, 5, {0, 2}), patchOf(65, 65, {32, 32})}) {
        SCOPED_TRACE(std::to_string(patch.width) + " x " + std::to_string(patch.height));
        const std::string file = folder.file("patch.png");
        ASSERT_TRUE(writePatchPng(file, patch));
        const auto bytes = readWholeFile(file);
        ASSERT_TRUE(bytes);
        const Result<Bitmap> read = decodePng(*bytes);
        ASSERT_TRUE(read) << read.error().message;
        ASSERT_EQ(read->width(), patch.width);
        ASSERT_EQ(read->height(), patch.height);
        for (std::int32_t y = 0; y < patch.height; ++y)
            for (std::int32_t x = 0; x < patch.width; ++x)
                ASSERT_EQ(read->pixel(x, y), patch.at(x, y)) << x << ", " << y;
    }
}

TEST(PatchFiles, NamesTellTheKindAndThePickedPointOnTheScreen)
{
    const struct {
        PatchMatch match;
        Point point;
        Point origin;
        const char* name;
    } cases[] = {
        {PatchMatch::Exact, {10, 20}, {0, 0}, "patch-exact-10-20.png"},
        {PatchMatch::Tolerant, {10, 20}, {1500, 900}, "patch-tolerant-1510-920.png"},
        {PatchMatch::Correlation, {10, 20}, {1500, 900}, "patch-correlation-1510-920.png"},
        // A monitor left of the main one lies at negative screen points.
        {PatchMatch::Exact, {10, 20}, {-1920, 0}, "patch-exact--1910-20.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(patchFileName(testOf(c.match, c.point, c.origin)), c.name);
}

TEST(PatchFiles, SaveWritesTheFilesThatTheFormsName)
{
    TempFolder folder;
    const PatchTest tests[] = {testOf(PatchMatch::Exact, {10, 20}, {}), testOf(PatchMatch::Correlation, {10, 20}, {})};
    // An old file of the same name is replaced.
    folder.write("patch-exact-10-20.png", std::vector<std::uint8_t>{1, 2, 3});
    const auto saved = savePatches(folder.path().string(), tests);
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_EQ(
        *saved,
        (std::vector<std::string>{folder.file("patch-exact-10-20.png"), folder.file("patch-correlation-10-20.png")}));
    for (const PatchTest& test : tests) {
        const std::string name = patchFileName(test);
        EXPECT_NE(patchFragment(PatchForm::Pyautogui, test).find("\"" + name + "\""), std::string::npos) << name;
        EXPECT_EQ(TempFolder::read(folder.file(name)), encodePatchPng(test.patch).value()) << name;
    }
    EXPECT_EQ(folder.names().size(), 2u); // no temporary file left behind
}

TEST(PatchFiles, SaveFailsNamingTheFileAndTheCauseAndKeepsWhatWasWritten)
{
    TempFolder folder;
    const PatchTest tests[] = {testOf(PatchMatch::Exact, {10, 20}, {}), testOf(PatchMatch::Tolerant, {10, 20}, {})};
    // Into a folder that is not there: nothing is written.
    const std::string missing = folder.file("gone");
    const auto none = savePatches(missing, tests);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message,
              "Cannot save the patch file patch-exact-10-20.png: Cannot create file " + missing
                  + "/patch-exact-10-20.png");
    // A folder in the way of the second file: the first is written, the folder stays.
    std::filesystem::create_directory(folder.file("patch-tolerant-10-20.png"));
    const auto second = savePatches(folder.path().string(), tests);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().message,
              "Cannot save the patch file patch-tolerant-10-20.png: Cannot create file "
                  + folder.file("patch-tolerant-10-20.png"));
    EXPECT_EQ(TempFolder::read(folder.file("patch-exact-10-20.png")), encodePatchPng(tests[0].patch).value());
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("patch-tolerant-10-20.png")));
}
