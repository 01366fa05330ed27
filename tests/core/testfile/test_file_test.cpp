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

// The text with its first `from` replaced by `to`; all of it when `from` is empty.
std::string replacedOnce(std::string text, const std::string& from, const std::string& to)
{
    if (!from.empty()) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    return text;
}

// A valid file whose one line `from` is replaced by `to`.
std::string validWith(const std::string& from, const std::string& to)
{
    std::string text = R"({"format": "hexopal-test", "version": 1, "kind": "pixel", "form": "strict",
"point": {"x": 2, "y": 1}, "screen": {"left": -10, "top": 5, "width": 5, "height": 4},
"step": 1, "tolerance": 0,
"colours": {"centre": "#102030", "neighbours": [null, null, null, "#000000", "#FFFFFF", "#aabbcc", "#AABBCC", "#010203"]}})";
    return replacedOnce(text, from, to);
}

// A text that a reader refuses: the kind of error and a part of its message.
struct Refusal {
    const char* what;
    std::string text;
    ErrorKind kind;
    const char* cause;
};

// Each refusal has its kind, names the file and says the cause.
void expectRefused(std::span<const Refusal> cases)
{
    for (const Refusal& c : cases) {
        const Result<SavedTest> read = parseSavedTest(bytesOf(c.text), "dir/case.json");
        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_EQ(read.error().kind, c.kind) << c.what << ": " << read.error().message;
        EXPECT_EQ(read.error().message.rfind("Test file dir/case.json", 0), 0u) << c.what;
        EXPECT_NE(read.error().message.find(c.cause), std::string::npos) << c.what << ": " << read.error().message;
    }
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
    int pixel = 0;
    int patch = 0;
    for (const auto& entry : std::filesystem::directory_iterator(examples)) {
        const std::vector<std::uint8_t> bytes = TempFolder::read(entry.path().string());
        const Result<SavedTest> test = readSavedTest(entry.path().string());
        ASSERT_TRUE(test.ok()) << test.error().message;
        const std::string written = testFileText(*test);
        EXPECT_EQ(written, std::string(bytes.begin(), bytes.end())) << entry.path();
        ++(std::holds_alternative<PixelTest>(*test) ? pixel : patch);
    }
    EXPECT_GE(pixel, 3);
    EXPECT_GE(patch, 2);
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

TEST(TestFile, RefusesDamagedForeignAndOutOfRangeFiles)
{
    const std::string valid = validWith("", "");
    const Refusal cases[] = {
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
        {"other kind", validWith("\"kind\": \"pixel\"", "\"kind\": \"region\""), ErrorKind::TestFileField,
         "kind \"region\""},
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
    expectRefused(cases);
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

namespace {

// A picture of 70 x 68 whose pixels all differ in their low bits, so that a patch's
// rows show where each pixel came from.
Bitmap patchPicture()
{
    Bitmap b = Bitmap::create(70, 68, PixelFormat::Bits24).value();
    for (std::int32_t y = 0; y < b.height(); ++y)
        for (std::int32_t x = 0; x < b.width(); ++x)
            b.setPixel(x, y, makeTColor(static_cast<std::uint8_t>(3 * x), static_cast<std::uint8_t>(3 * y), 0xA5));
    return b;
}

PatchTest patchTestOfPick(const Bitmap& picture, Point point, int size, PatchMatch match, Point origin)
{
    PatchTest test;
    test.patch = cutPatch(picture, patchRect(picture, point, size), point);
    test.match = match;
    test.tolerance = match == PatchMatch::Tolerant ? 9 : 0;
    test.confidence = match == PatchMatch::Correlation ? 0.937 : 0.0;
    test.point = point;
    test.place = {origin, picture.width(), picture.height()};
    return test;
}

// A valid patch test of a 3 x 2 patch in a 10 x 8 picture whose one line `from` is
// replaced by `to`.
std::string validPatchWith(const std::string& from, const std::string& to)
{
    std::string text = R"({"format": "hexopal-test", "version": 1, "kind": "patch", "match": "correlation",
"confidence": 0.9, "point": {"x": 4, "y": 7}, "screen": {"left": 0, "top": 0, "width": 10, "height": 8},
"patch": {"width": 3, "height": 2, "point": {"x": 1, "y": 1},
"rows": ["102030405060708090", "a0b0c0d0e0f0FFFFFF"]}})";
    return replacedOnce(text, from, to);
}

} // namespace

// Each kind of match, patches clipped at every edge and the largest one, and origins
// anywhere on the screen come back from the file as they went in.
TEST(PatchTestFile, RoundTripsEachMatchAndClippedPatches)
{
    const Bitmap picture = patchPicture();
    struct Case {
        Point point;
        int size;
        PatchMatch match;
        Point origin;
        Point patchPoint; // where the pick lies in the clipped patch
        std::int32_t width;
        std::int32_t height;
    };
    const Case cases[] = {
        {{35, 34}, 3, PatchMatch::Exact, {0, 0}, {1, 1}, 3, 3},
        {{0, 0}, 9, PatchMatch::Tolerant, {1920, 0}, {0, 0}, 5, 5},
        {{69, 67}, 5, PatchMatch::Correlation, {-1280, -40}, {2, 2}, 3, 3},
        {{2, 66}, 7, PatchMatch::Tolerant, {3, 7}, {2, 3}, 6, 5},
        {{34, 33}, 65, PatchMatch::Correlation, {0, 0}, {32, 32}, 65, 65},
    };
    for (const Case& c : cases) {
        const PatchTest test = patchTestOfPick(picture, c.point, c.size, c.match, c.origin);
        ASSERT_EQ(test.patch.point, c.patchPoint);
        ASSERT_EQ(test.patch.width, c.width);
        ASSERT_EQ(test.patch.height, c.height);
        const std::string text = testFileText(test);
        const Result<SavedTest> back = parseSavedTest(bytesOf(text), "round.json");
        ASSERT_TRUE(back.ok()) << back.error().message;
        ASSERT_TRUE(std::holds_alternative<PatchTest>(*back));
        EXPECT_TRUE(std::get<PatchTest>(*back) == test) << text;
        EXPECT_EQ(screenPoint(std::get<PatchTest>(*back)), (Point{c.origin.x + c.point.x, c.origin.y + c.point.y}));
    }
}

// The pixels are one text of RRGGBB per row, top first; the largest patch stays far
// below the limit of a test file.
TEST(PatchTestFile, WritesRowsOfRrggbbAndStaysSmall)
{
    const Bitmap picture = patchPicture();
    const PatchTest small = patchTestOfPick(picture, {1, 1}, 3, PatchMatch::Exact, {});
    const std::string text = testFileText(small);
    EXPECT_NE(text.find("\"rows\": [\n      \"0000A503"
                        "00A50600A5\",\n      \"0003A50303A50603A5\",\n      \"0006A50306A50606A5\"\n    ]"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("tolerance"), std::string::npos);
    EXPECT_EQ(text.find("confidence"), std::string::npos);

    const PatchTest largest = patchTestOfPick(picture, {34, 33}, kLargestPatchSize, PatchMatch::Tolerant, {});
    EXPECT_LT(testFileText(largest).size(), 32u * 1024);
    EXPECT_LT(testFileText(largest).size() * 30, kMaxTestFileBytes);
}

TEST(PatchTestFile, WrittenFileReadsBackAsItsKind)
{
    TempFolder folder;
    const Bitmap picture = patchPicture();
    const PatchTest patch = patchTestOfPick(picture, {10, 20}, 7, PatchMatch::Tolerant, {5, 5});
    ASSERT_TRUE(writeTestFile(folder.file("patch.json"), patch).ok());
    const Result<SavedTest> back = readSavedTest(folder.file("patch.json"));
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_TRUE(std::get<PatchTest>(*back) == patch);

    // A reader of pixel tests alone refuses it, naming the kind; a pixel test reads as
    // either.
    const Result<PixelTest> asPixel = readTestFile(folder.file("patch.json"));
    ASSERT_FALSE(asPixel.ok());
    EXPECT_EQ(asPixel.error().kind, ErrorKind::TestFileField);
    EXPECT_NE(asPixel.error().message.find("patch test"), std::string::npos) << asPixel.error().message;
    const Result<SavedTest> pixel = parseSavedTest(bytesOf(validWith("", "")), "pixel.json");
    ASSERT_TRUE(pixel.ok()) << pixel.error().message;
    EXPECT_TRUE(std::holds_alternative<PixelTest>(*pixel));
}

TEST(PatchTestFile, RefusesDamagedPatches)
{
    const Refusal cases[] = {
        {"other match", validPatchWith("\"correlation\"", "\"fuzzy\""), ErrorKind::TestFileField,
         "\"match\" is \"fuzzy\""},
        {"no match", validPatchWith("\"match\": \"correlation\",", ""), ErrorKind::TestFileField,
         "\"match\" is missing"},
        {"tolerant without tolerance", validPatchWith("\"correlation\"", "\"tolerant\""), ErrorKind::TestFileField,
         "\"tolerance\" is missing"},
        {"tolerance 256", validPatchWith("\"correlation\",", "\"tolerant\", \"tolerance\": 256,"),
         ErrorKind::TestFileField, "\"tolerance\" is 256"},
        {"no confidence", validPatchWith("\"confidence\": 0.9,", ""), ErrorKind::TestFilePatch,
         "\"confidence\" is missing"},
        {"confidence 1.5", validPatchWith("0.9", "1.5"), ErrorKind::TestFilePatch,
         "\"confidence\" is 1.5, not from 0.0 to 1.0"},
        {"negative confidence", validPatchWith("0.9", "-0.01"), ErrorKind::TestFilePatch, "\"confidence\" is -0.01"},
        {"confidence as text", validPatchWith("0.9", "\"0.9\""), ErrorKind::TestFilePatch, "must be a number"},
        {"no patch", validPatchWith(R"("patch": {"width": 3, "height": 2, "point": {"x": 1, "y": 1},)", R"("p": {)"),
         ErrorKind::TestFileField, "\"patch\" is missing"},
        {"patch as list", validPatchWith(R"("patch": {)", R"("patch": [], "q": {)"), ErrorKind::TestFileField,
         "\"patch\" must be an object"},
        {"width 0", validPatchWith("\"width\": 3", "\"width\": 0"), ErrorKind::TestFilePatch,
         "\"patch.width\" is 0, not from 1 to 65"},
        {"width 66", validPatchWith("\"width\": 3", "\"width\": 66"), ErrorKind::TestFilePatch,
         "\"patch.width\" is 66"},
        {"height 0", validPatchWith("\"height\": 2", "\"height\": 0"), ErrorKind::TestFilePatch,
         "\"patch.height\" is 0"},
        {"offset outside", validPatchWith("\"x\": 1, \"y\": 1", "\"x\": 3, \"y\": 1"), ErrorKind::TestFilePatch,
         "\"patch.point.x\" is 3, not from 0 to 2"},
        {"negative offset", validPatchWith("\"x\": 1, \"y\": 1", "\"x\": 1, \"y\": -1"), ErrorKind::TestFilePatch,
         "\"patch.point.y\" is -1"},
        {"three rows for two",
         validPatchWith("\"a0b0c0d0e0f0FFFFFF\"", "\"a0b0c0d0e0f0FFFFFF\", \"000000000000000000\""),
         ErrorKind::TestFilePatch, "\"patch.rows\" holds 3 rows, not 2"},
        {"short row", validPatchWith("a0b0c0d0e0f0FFFFFF", "a0b0c0d0e0f0FFFFF"), ErrorKind::TestFilePatch,
         "\"patch.rows[1]\" holds 17 characters, not 18 (3 pixels of RRGGBB)"},
        {"long row", validPatchWith("102030405060708090", "10203040506070809000"), ErrorKind::TestFilePatch,
         "\"patch.rows[0]\" holds 20 characters"},
        {"bad hex", validPatchWith("a0b0c0d0e0f0", "a0b0c0d0e0g0"), ErrorKind::TestFilePatch,
         "\"patch.rows[1]\" has a character that is not a hex digit at 11"},
        {"hash in a row", validPatchWith("102030", "#02030"), ErrorKind::TestFilePatch, "not a hex digit at 1"},
        {"row as number", validPatchWith("\"102030405060708090\"", "1"), ErrorKind::TestFilePatch,
         "\"patch.rows[0]\" must be text"},
        {"rows as text", validPatchWith(R"(["102030405060708090", "a0b0c0d0e0f0FFFFFF"])", "\"102030\""),
         ErrorKind::TestFilePatch, "\"patch.rows\" must be a list"},
        {"patch past the right edge", validPatchWith("\"x\": 4, \"y\": 7", "\"x\": 9, \"y\": 7"),
         ErrorKind::TestFilePatch, "the 3 x 2 patch with the point at 1, 1 reaches outside the 10 x 8 picture"},
        {"patch past the top", validPatchWith("\"x\": 4, \"y\": 7", "\"x\": 4, \"y\": 0"), ErrorKind::TestFilePatch,
         "reaches outside"},
        {"point outside the picture", validPatchWith("\"y\": 7", "\"y\": 8"), ErrorKind::TestFileField,
         "\"point.y\" is 8, not from 0 to 7"},
    };
    expectRefused(cases);
    const Result<SavedTest> fine = parseSavedTest(bytesOf(validPatchWith("", "")), "dir/case.json");
    ASSERT_TRUE(fine.ok()) << fine.error().message;
    const PatchTest& test = std::get<PatchTest>(*fine);
    EXPECT_EQ(test.patch.at(0, 0), makeTColor(0x10, 0x20, 0x30));
    EXPECT_EQ(test.patch.at(1, 1), makeTColor(0xD0, 0xE0, 0xF0)); // lower-case digits read too
    EXPECT_EQ(test.patch.at(2, 1), kWhite);
    EXPECT_EQ(test.confidence, 0.9);
    const Result<SavedTest> whole = parseSavedTest(bytesOf(validPatchWith("0.9", "1")), "dir/case.json");
    ASSERT_TRUE(whole.ok()) << whole.error().message;
    EXPECT_EQ(std::get<PatchTest>(*whole).confidence, 1.0);
}
