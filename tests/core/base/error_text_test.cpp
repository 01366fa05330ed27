#include <gtest/gtest.h>

#include "base/error_text.h"

using namespace hexopal;

TEST(ErrorDisplayText, FullStopOnlyAfterCharactersAboveTheFullStop)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Bitmap image is not valid", "Bitmap image is not valid."},
        {"Unknown picture file extension (.JPG)", "Unknown picture file extension (.JPG)"},
        {"Done.", "Done."},
        {"", ""},
        {"Cannot open file /tmp/a b", "Cannot open file /tmp/a b."},
        {"ends in -", "ends in -"},
        {"ends in /", "ends in /."},
        {"ends in 9", "ends in 9."},
        {"ends in \xE9", "ends in \xE9."},
    };
    for (auto [message, shown] : cases)
        EXPECT_EQ(errorDisplayText(message), shown) << message;
}

TEST(ApplicationTitle, NameCutBeforeFirstDotRestLowerCase)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/hexopal", "hexopal"},
        {"/opt/HexOpal.Release.bin", "Hexopal"},
        {"build/HEXOPAL", "Hexopal"},
        {"x", "x"},
        {"/a.b/.hidden", ""},
    };
    for (auto [path, title] : cases)
        EXPECT_EQ(applicationTitle(path), title) << path;
}

TEST(FormatMessage, FillsThePlaceholder)
{
    EXPECT_EQ(formatMessage("Unknown picture file extension (.%s)", "JPG"), "Unknown picture file extension (.JPG)");
    EXPECT_EQ(formatMessage("Unknown picture file extension (.%s)", ""), "Unknown picture file extension (.)");
    EXPECT_EQ(formatMessage("Cannot open file %s", "/a/%s.bmp"), "Cannot open file /a/%s.bmp");
}
