#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"
#include "testfile/test_file.h"

using namespace hexopal;

namespace {

std::span<const std::uint8_t> bytesOf(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A picture of 5 x 4 whose pixels all differ, so that each neighbour is its own colour.
Bitmap smallPicture()
{
    Bitmap b = Bitmap::create(5, 4, PixelFormat::Bits24).value();
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 5; ++x)
            b.setPixel(x, y, makeTColor(static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(60 * y), 7));
    return b;
}

// A valid file whose one line `from` is replaced by `to`.
std::string validWith(const std::string& from, const std::string& to)
{
    std::string text = R"({"format": "hexopal-test", "version": 1, "kind": "pixel", "form": "strict",
"point": {"x": 2, "y": 1}, "screen": {"left": -10, "top": 5, "width": 5, "height": 4},
"step": 1, "tolerance": 0,
"colours": {"centre": "#102030", "neighbours": [null, null, null, "#000000", "#FFFFFF", "#aabbcc", "#AABBCC", "#010203"]}})";
    if (!from.empty()) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace

// Every form, an origin anywhere on the screen, points outside the picture and a
// tolerance come back from the file as they went in.
TEST(TestFile, RoundTripsEveryFormAndPlace)
{
    const Bitmap picture = smallPicture();
    struct Case {
        Point point;
        int step;
        int tolerance;
        TestForm form;
        std::optional<Point> origin;
    };
    const Case cases[] = {
        {{2, 1}, 1, 0, TestForm::PointOnly, std::nullopt},
        {{0, 0}, 2, 0, TestForm::CopiedIf, Point{1920, 0}},
        {{4, 3}, 6, 255, TestForm::Strict, Point{-1280, -40}},
        {{1, 2}, 1, 16, TestForm::Strict, Point{3, 7}},
    };
    for (const Case& c : cases) {
        const PixelTest test = pixelTestOfPick(picture, c.point, picture.pixel(c.point.x, c.point.y), c.step,
                                               c.tolerance, c.form, c.origin);
        const Result<PixelTest> back = parseTestFile(bytesOf(testFileText(test)), "round.json");
        ASSERT_TRUE(back.ok()) << back.error().message;
        EXPECT_TRUE(*back == test) << testFileText(test);
        EXPECT_EQ(back->place.width, 5);
        EXPECT_EQ(back->pattern.tolerance, c.tolerance);
    }
}

TEST(TestFile, PickReadsNeighboursAndPlacesThePointOnTheScreen)
{
    const Bitmap picture = smallPicture();
    const PixelTest test = pixelTestOfPick(picture, {1, 1}, picture.pixel(1, 1), 1, 4, TestForm::Strict,
                                           Point{100, 50});
    EXPECT_EQ(test.pattern.neighbours[0], picture.pixel(0, 0));
    EXPECT_EQ(test.pattern.neighbours[7], picture.pixel(2, 2));
    EXPECT_EQ(test.pattern.tolerance, 4);
    EXPECT_EQ(screenPoint(test), (Point{101, 51}));
    const PixelTest corner = pixelTestOfPick(picture, {0, 0}, picture.pixel(0, 0), 2, 0, TestForm::CopiedIf, {});
    EXPECT_EQ(corner.pattern.neighbours[0], kNoColour);
    EXPECT_EQ(screenPoint(corner), (Point{0, 0}));
}

// The examples in docs/ read, and written again give the same bytes: the writer's text
// is the examples' text, which the schema test validates.
TEST(TestFile, ExamplesReadAndWriteBackByteForByte)
{
    const std::filesystem::path examples = HEXOPAL_DOCS_DIR "/examples";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(examples)) {
        const std::vector<std::uint8_t> bytes = TempFolder::read(entry.path().string());
        const Result<PixelTest> test = readTestFile(entry.path().string());
        ASSERT_TRUE(test.ok()) << test.error().message;
        const std::string written = testFileText(*test);
        EXPECT_EQ(written, std::string(bytes.begin(), bytes.end())) << entry.path();
        ++seen;
    }
    EXPECT_GE(seen, 3);
}

TEST(TestFile, WrittenFileReadsBack)
{
    TempFolder folder;
    const Bitmap picture = smallPicture();
    const PixelTest test = pixelTestOfPick(picture, {3, 2}, picture.pixel(3, 2), 1, 0, TestForm::Strict, {});
    ASSERT_TRUE(writeTestFile(folder.file("t.json"), test).ok());
    const Result<PixelTest> back = readTestFile(folder.file("t.json"));
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_TRUE(*back == test);
    const Result<PixelTest> missing = readTestFile(folder.file("none.json"));
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().message.find("none.json"), std::string::npos);
}

// Each refusal has its kind, names the file and says the cause.
TEST(TestFile, RefusesDamagedForeignAndOutOfRangeFiles)
{
    struct Case {
        const char* what;
        std::string text;
        ErrorKind kind;
        const char* cause;
    };
    const std::string valid = validWith("", "");
    const Case cases[] = {
        {"empty", "", ErrorKind::TestFileTruncated, "is empty"},
        {"cut inside", valid.substr(0, 60), ErrorKind::TestFileTruncated, "ends too early, at line 1, column 61"},
        {"cut on line 3", valid.substr(0, valid.find("\"step\"") + 3), ErrorKind::TestFileTruncated, "line 3"},
        {"not JSON", "{\"format\" 1}", ErrorKind::TestFileDamaged, "line 1, column 11"},
        {"text after", valid + " x", ErrorKind::TestFileDamaged, "not valid JSON"},
        {"number past every type", validWith("\"step\": 1", "\"step\": 1e999"), ErrorKind::TestFileDamaged,
         "number overflow"},
        {"bad bytes", "\xff\xfe{}", ErrorKind::TestFileDamaged, "column 1"},
        {"an array", "[1, 2]", ErrorKind::TestFileForeign, "not an object"},
        {"another format", validWith("hexopal-test", "other-tool"), ErrorKind::TestFileForeign, "\"format\""},
        {"no format", R"({"name": "package.json"})", ErrorKind::TestFileForeign, "not a Hexopal test file"},
        {"version 2", validWith("\"version\": 1", "\"version\": 2"), ErrorKind::TestFileVersion, "version 2;"},
        {"version 0", validWith("\"version\": 1", "\"version\": 0"), ErrorKind::TestFileVersion, "version 0;"},
        {"version as text", validWith("\"version\": 1", "\"version\": \"1\""), ErrorKind::TestFileVersion,
         "version \"1\";"},
        {"version 1.5", validWith("\"version\": 1", "\"version\": 1.5"), ErrorKind::TestFileVersion, "1.5"},
        {"no version", validWith("\"version\": 1,", ""), ErrorKind::TestFileField, "\"version\" is missing"},
        {"other kind", validWith("\"kind\": \"pixel\"", "\"kind\": \"patch\""), ErrorKind::TestFileField,
         "kind \"patch\""},
        {"other form", validWith("\"strict\"", "\"loose\""), ErrorKind::TestFileField, "\"loose\""},
        {"no step", validWith("\"step\": 1,", ""), ErrorKind::TestFileField, "\"step\" is missing"},
        {"step 7", validWith("\"step\": 1", "\"step\": 7"), ErrorKind::TestFileField, "\"step\" is 7, not from 1 to 6"},
        {"step 1.0", validWith("\"step\": 1", "\"step\": 1.0"), ErrorKind::TestFileField, "whole number"},
        {"step as text", validWith("\"step\": 1", "\"step\": \"1\""), ErrorKind::TestFileField, "whole number"},
        {"tolerance 256", validWith("\"tolerance\": 0", "\"tolerance\": 256"), ErrorKind::TestFileField,
         "\"tolerance\" is 256"},
        {"huge tolerance", validWith("\"tolerance\": 0", "\"tolerance\": 18446744073709551615"),
         ErrorKind::TestFileField, "\"tolerance\""},
        {"point outside", validWith("\"x\": 2", "\"x\": 5"), ErrorKind::TestFileField,
         "\"point.x\" is 5, not from 0 to 4"},
        {"negative point", validWith("\"y\": 1", "\"y\": -1"), ErrorKind::TestFileField, "\"point.y\" is -1"},
        {"no width", validWith("\"width\": 5,", ""), ErrorKind::TestFileField, "\"screen.width\" is missing"},
        {"width 0", validWith("\"width\": 5", "\"width\": 0"), ErrorKind::TestFileField, "\"screen.width\" is 0"},
        {"left past the screen", validWith("\"left\": -10", "\"left\": 2147483647"), ErrorKind::TestFileField,
         "largest screen coordinate"},
        {"screen as list", validWith(R"({"left": -10, "top": 5, "width": 5, "height": 4})", "[1]"),
         ErrorKind::TestFileField, "\"screen\" must be an object"},
        {"short colour", validWith("#102030", "#10203"), ErrorKind::TestFileField, "\"colours.centre\""},
        {"centre outside", validWith("\"#102030\"", "null"), ErrorKind::TestFileField, "\"colours.centre\""},
        {"colour as number", validWith("\"#FFFFFF\"", "16777215"), ErrorKind::TestFileField,
         "\"colours.neighbours[4]\""},
        {"seven neighbours", validWith("null, null, null,", "null, null,"), ErrorKind::TestFileField,
         "list of 8 colours"},
    };
    for (const Case& c : cases) {
        const Result<PixelTest> read = parseTestFile(bytesOf(c.text), "dir/case.json");
        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_EQ(read.error().kind, c.kind) << c.what << ": " << read.error().message;
        EXPECT_EQ(read.error().message.rfind("Test file dir/case.json", 0), 0u) << c.what;
        EXPECT_NE(read.error().message.find(c.cause), std::string::npos) << c.what << ": " << read.error().message;
    }
    const Result<PixelTest> fine = parseTestFile(bytesOf(valid), "dir/case.json");
    ASSERT_TRUE(fine.ok()) << fine.error().message;
    EXPECT_EQ(fine->pattern.neighbours[5], makeTColor(0xAA, 0xBB, 0xCC));
    EXPECT_EQ(fine->pattern.neighbours[0], kNoColour);
    EXPECT_EQ(screenPoint(*fine), (Point{-8, 6}));
}

TEST(TestFile, RefusesAFileTooLargeToBeATest)
{
    const std::string large(kMaxTestFileBytes + 1, ' ');
    const Result<PixelTest> read = parseTestFile(bytesOf(large), "big.json");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().kind, ErrorKind::TestFileForeign);
}

// A file name holding "%s" is named as it is.
TEST(TestFile, NamesAFileWhoseNameLooksLikeAPattern)
{
    const Result<PixelTest> read = parseTestFile(bytesOf("[]"), "100%s.json");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().message, "Test file 100%s.json is not a Hexopal test file: its JSON is not an object");
}

// Every input the fuzzer found is refused as damaged, never thrown out of the reader.
TEST(TestFile, FuzzFindingsAreRefused)
{
    const std::filesystem::path findings = HEXOPAL_TEST_DATA_DIR "/regressions/test_file";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(findings)) {
        const Result<PixelTest> read = readTestFile(entry.path().string());
        ASSERT_FALSE(read.ok()) << entry.path();
        EXPECT_EQ(read.error().kind, ErrorKind::TestFileDamaged) << read.error().message;
        ++seen;
    }
    EXPECT_GE(seen, 1);
}
