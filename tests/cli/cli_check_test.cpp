// hexopal-cli check as a user meets it: the program run as a process on pictures and
// test files made here and on the shared screenshots, its exit status, its lines, its
// JSON, and its JUnit and HTML reports read by other programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "check/picture_check.h"
#include "formats/bmp_codec.h"
#include "formats/picture_files.h"
#include "formats/png_codec.h"
#include "formats/whole_file.h"
#include "report/capture_check.h"
#include "support/cli_support.h"
#include "support/program_run.h"
#include "support/temp_folder.h"
#include "testfile/test_file.h"

using namespace hexopal;

namespace {

std::string textOf(const std::string& fileName)
{
    const std::vector<std::uint8_t> bytes = TempFolder::read(fileName);
    return {bytes.begin(), bytes.end()};
}

ProgramRun cli(const TempFolder& folder, const std::vector<std::string>& arguments)
{
    return runProgram(folder, HEXOPAL_CLI, arguments);
}

constexpr TColor kGround = 0x404040;

// A 40 x 30 picture of one colour with a 5 x 5 motif of colours of its own at each
// given top-left corner; the motif's middle is the test's point.
Bitmap pictureWithMotifs(std::initializer_list<Point> corners, std::int32_t width = 40, std::int32_t height = 30)
{
    Bitmap b = Bitmap::create(width, height, PixelFormat::Bits24).value();
    b.fill({0, 0, width, height}, kGround);
    for (Point c : corners)
        for (std::int32_t y = 0; y < 5; ++y)
            for (std::int32_t x = 0; x < 5; ++x)
                b.setPixel(c.x + x, c.y + y,
                           makeTColor(static_cast<std::uint8_t>(50 * x), static_cast<std::uint8_t>(50 * y), 200));
    return b;
}

std::string savePng(const TempFolder& folder, const std::string& name, const Bitmap& b)
{
    EXPECT_TRUE(replaceFile(folder.file(name), encodePng(b).value()).ok());
    return folder.file(name);
}

// The strict test of the motif's middle at (12, 12), step 2, picked in the picture.
std::string saveMotifTest(const TempFolder& folder, const std::string& name, TestForm form = TestForm::Strict)
{
    const Bitmap picture = pictureWithMotifs({{10, 10}});
    const PixelTest test = pixelTestOfPick(picture, {12, 12}, picture.pixel(12, 12), 2, 0, form, {});
    EXPECT_TRUE(writeTestFile(folder.file(name), test).ok());
    return folder.file(name);
}

class CliCheck : public ::testing::Test {
protected:
    TempFolder folder;
};

} // namespace

TEST_F(CliCheck, HelpAndBadUsage)
{
    const ProgramRun help = cli(folder, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("check"), std::string::npos);
    const ProgramRun checkHelp = cli(folder, {"check", "--help"});
    EXPECT_EQ(checkHelp.status, 0);
    EXPECT_NE(checkHelp.out.find("--against"), std::string::npos);
    EXPECT_NE(checkHelp.out.find("--junit"), std::string::npos);

    const std::string test = saveMotifTest(folder, "t.json");
    const std::string capture = savePng(folder, "c.png", pictureWithMotifs({{10, 10}}));
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"check"},
        {"check", test},
        {"check", "--against", capture},
        {"check", test, "--against", capture, "--expect", "sometimes"},
        {"check", test, "--against", capture, "--origin", "3"},
        {"check", test, "--against", capture, "--no-such-option"},
        {"grab-everything"},
    };
    for (const auto& arguments : bad) {
        const ProgramRun r = cli(folder, arguments);
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(arguments);
        EXPECT_FALSE(r.err.empty()) << ::testing::PrintToString(arguments);
    }
}

// Each expectation against a picture with the motif once, twice and not at all.
TEST_F(CliCheck, ExitStatusAndLinesForEachExpectation)
{
    const std::string test = saveMotifTest(folder, "t.json");
    const std::string once = savePng(folder, "once.png", pictureWithMotifs({{10, 10}}));
    const std::string twice = savePng(folder, "twice.png", pictureWithMotifs({{10, 10}, {30, 20}}));
    const std::string none = savePng(folder, "none.png", pictureWithMotifs({}));
    struct Case {
        std::string capture;
        const char* expect;
        int status;
        const char* found;
    };
    const Case cases[] = {
        {once, "unique", 0, "found there, at 1 place: (12, 12);"},
        {twice, "unique", 1, "found there, at 2 places: (12, 12), (32, 22);"},
        {twice, "present", 0, "found there, at 2 places"},
        {none, "present", 1, "found not there, at no place;"},
        {none, "absent", 0, "at no place"},
        {once, "absent", 1, "found there, at 1 place"},
    };
    for (const Case& c : cases) {
        const ProgramRun r = cli(folder, {"check", test, "--against", c.capture, "--expect", c.expect});
        EXPECT_EQ(r.status, c.status) << c.capture << " " << c.expect << "\n" << r.out << r.err;
        const std::vector<std::string> lines = linesOf(r.out);
        ASSERT_EQ(lines.size(), 2u) << r.out;
        EXPECT_EQ(lines[0].rfind(c.status == 0 ? "PASS " : "FAIL ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(std::string("expected ") + c.expect + " at (12, 12)"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.found), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1], c.status == 0 ? "1 passed, 0 failed" : "0 passed, 1 failed");
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
}

// The nine colours expected and found, and their largest difference, on the line.
TEST_F(CliCheck, LineShowsTheNineColoursAndTheirLargestDifference)
{
    const std::string test = saveMotifTest(folder, "t.json");
    Bitmap changed = pictureWithMotifs({{10, 10}});
    changed.setPixel(14, 14, makeTColor(200, 200, 170)); // c8 of (12, 12) at step 2: blue 200 less 30
    const ProgramRun r = cli(folder, {"check", test, "--against", savePng(folder, "changed.png", changed)});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("colours expected #6464C8 #0000C8 #6400C8 #C800C8 #0064C8 #C864C8 #00C8C8 #64C8C8 #C8C8C8, "
                         "found #6464C8 #0000C8 #6400C8 #C800C8 #0064C8 #C864C8 #00C8C8 #64C8C8 #C8C8AA, largest "
                         "channel difference 30"),
              std::string::npos)
        << r.out;
}

// Every test against every picture of a folder, test by test, then the totals; the
// captures are read on two threads and the lines keep their order.
TEST_F(CliCheck, FolderOfCapturesAndSeveralTests)
{
    const std::string strict = saveMotifTest(folder, "strict.json");
    const std::string point = saveMotifTest(folder, "point.json", TestForm::PointOnly);
    std::filesystem::create_directory(folder.file("shots"));
    savePng(folder, "shots/a.png", pictureWithMotifs({{10, 10}}));
    savePng(folder, "shots/b.png", pictureWithMotifs({{10, 10}, {30, 20}}));
    ASSERT_TRUE(replaceFile(folder.file("shots/c.bmp"), encodeBmp(pictureWithMotifs({{10, 10}}))).ok());
    ASSERT_TRUE(replaceFile(folder.file("shots/notes.txt"), std::vector<std::uint8_t>{'x'}).ok());
    const ProgramRun r = cli(folder, {"check", strict, point, "--against", folder.file("shots"), "--jobs", "2"});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 7u) << r.out;
    const char* expected[] = {"PASS strict.json against a.png", "FAIL strict.json against b.png",
                              "PASS strict.json against c.bmp", "PASS point.json against a.png",
                              "FAIL point.json against b.png",  "PASS point.json against c.bmp"};
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string& line = lines[i];
        const std::string want = expected[i];
        const std::string verdict = want.substr(0, 5);
        const std::string testName = want.substr(5, want.find(' ', 5) - 5);
        const std::string captureName = want.substr(want.rfind(' ') + 1);
        EXPECT_EQ(line.rfind(verdict + folder.file(testName) + " against " + folder.file("shots/" + captureName), 0),
                  0u)
            << line;
    }
    // The colour of the motif's middle is in it once, so the point test is as unique.
    EXPECT_EQ(lines[6], "4 passed, 2 failed");
}

// A test or capture that cannot be read is named with its cause on stderr and the
// status is 2; every other check still runs and is reported. A capture too small for
// the place is a failure like any other.
TEST_F(CliCheck, DamagedMissingAndSmallInputs)
{
    const std::string good = saveMotifTest(folder, "good.json");
    const std::string damaged = folder.write("damaged.json", std::vector<std::uint8_t>{'{', '"', 'f'});
    const std::string capture = savePng(folder, "once.png", pictureWithMotifs({{10, 10}}));
    const std::string small = savePng(folder, "small.png", pictureWithMotifs({}, 8, 6));
    const std::string broken = folder.write("broken.png", std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 1, 2, 3});
    const std::string icon = folder.write("icon.ico", std::vector<std::uint8_t>{0, 0, 1, 0});
    const std::string missing = folder.file("missing.png");

    const ProgramRun r = cli(folder, {"check", good, damaged, "--against", capture, small, broken, icon, missing});
    EXPECT_EQ(r.status, 2);
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0].rfind("PASS " + good + " against " + capture, 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("FAIL " + good + " against " + small, 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("found not there, outside the 8 x 6 capture, at no place"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "1 passed, 1 failed");

    const std::vector<std::string> errors = linesOf(r.err);
    ASSERT_EQ(errors.size(), 4u) << r.err;
    EXPECT_NE(r.err.find("Test file " + damaged + " ends too early"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("PNG image " + broken + " is not valid"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(icon + " is an icon or metafile"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Cannot open file " + missing), std::string::npos) << r.err;

    const ProgramRun noTests = cli(folder, {"check", damaged, "--against", capture});
    EXPECT_EQ(noTests.status, 2);
    EXPECT_EQ(linesOf(noTests.out).back(), "0 passed, 0 failed");
}

TEST_F(CliCheck, JsonResults)
{
    const std::string test = saveMotifTest(folder, "t.json");
    const std::string twice = savePng(folder, "twice.png", pictureWithMotifs({{10, 10}, {30, 20}}));
    const ProgramRun r = cli(folder, {"check", test, "--against", twice, folder.file("gone.png"), "--json"});
    EXPECT_EQ(r.status, 2);
    const auto json = nlohmann::json::parse(r.out);
    ASSERT_EQ(json["checks"].size(), 2u);
    const auto& first = json["checks"][0];
    EXPECT_EQ(first["holds"], false);
    EXPECT_EQ(first["count"], 2);
    EXPECT_EQ(first["atPlace"], true);
    EXPECT_EQ(first["firstPlaces"][1], (nlohmann::json{{"x", 32}, {"y", 22}}));
    EXPECT_EQ(first["foundColours"][0], "#6464C8");
    EXPECT_NE(json["checks"][1]["error"].get<std::string>().find("gone.png"), std::string::npos);
    EXPECT_EQ(json["passed"], 0);
    EXPECT_EQ(json["failed"], 1);
    EXPECT_EQ(json["errors"], 1);
}

// The place of a test picked in a grabbed part of the screen lies at its screen point
// in a capture of the whole screen, and at its own point with --origin at the part.
TEST_F(CliCheck, PlaceFollowsTheScreenOrigin)
{
    const Bitmap part = pictureWithMotifs({{10, 10}});
    const PixelTest test = pixelTestOfPick(part, {12, 12}, part.pixel(12, 12), 2, 0, TestForm::Strict, Point{100, 50});
    ASSERT_TRUE(writeTestFile(folder.file("t.json"), test).ok());
    const std::string whole = savePng(folder, "whole.png", pictureWithMotifs({{110, 60}}, 200, 120));
    const std::string same = savePng(folder, "part.png", part);
    const ProgramRun onScreen = cli(folder, {"check", folder.file("t.json"), "--against", whole});
    EXPECT_EQ(onScreen.status, 0) << onScreen.out;
    EXPECT_NE(onScreen.out.find("expected unique at (112, 62); found there"), std::string::npos) << onScreen.out;
    const ProgramRun inPart = cli(folder, {"check", folder.file("t.json"), "--against", same, "--origin", "100,50"});
    EXPECT_EQ(inPart.status, 0) << inPart.out;
}

// The JUnit report: valid against the Jenkins schema, and read by junitparser with one
// test case per test and capture and the failures and errors where they belong.
TEST_F(CliCheck, JunitReportIsValidAndReadable)
{
    const std::string test = saveMotifTest(folder, "t.json");
    const std::string once = savePng(folder, "once.png", pictureWithMotifs({{10, 10}}));
    const std::string twice = savePng(folder, "twice.png", pictureWithMotifs({{10, 10}, {30, 20}}));
    const std::string broken = folder.write("broken <&>.png", std::vector<std::uint8_t>{1, 2, 3});
    const ProgramRun r = cli(folder,
                             {"check", test, "--against", once, twice, broken, "--junit", folder.file("junit.xml")});
    EXPECT_EQ(r.status, 2);
    ASSERT_TRUE(std::filesystem::exists(folder.file("junit.xml")));

    if (!hasProgram("xmllint"))
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed: the JUnit schema is not checked";
    const ProgramRun valid = runProgram(
        folder, "xmllint",
        {"--noout", "--schema", HEXOPAL_TEST_DATA_DIR "/junit/jenkins-junit.xsd", folder.file("junit.xml")});
    EXPECT_EQ(valid.status, 0) << valid.err;

    const std::string reader = R"(
import sys
try:
    from junitparser import JUnitXml, Failure, Error
except ImportError:
    print("no junitparser"); sys.exit(77)
xml = JUnitXml.fromfile(sys.argv[1])
for suite in xml:
    for case in suite:
        kinds = [type(r).__name__ for r in case.result]
        print(case.name.rsplit("/", 1)[-1], ",".join(kinds) or "passed")
)";
    ASSERT_TRUE(replaceFile(folder.file("read.py"), std::vector<std::uint8_t>(reader.begin(), reader.end())).ok());
    const ProgramRun parsed = runProgram(folder, "/usr/bin/python3",
                                         {folder.file("read.py"), folder.file("junit.xml")});
    if (parsed.status == 77)
        GTEST_SKIP() << "python3-junitparser is not installed: the JUnit report is not read back";
    EXPECT_EQ(parsed.status, 0) << parsed.err;
    EXPECT_EQ(parsed.out, "once.png passed\ntwice.png Failure\nbroken <&>.png Error\n");
}

// The HTML report holds everything itself, and Chromium draws it: the screenshot shows
// the page's colours, among them the motif's.
TEST_F(CliCheck, HtmlReportIsSelfContainedAndRenders)
{
    const std::string test = saveMotifTest(folder, "t.json");
    const std::string twice = savePng(folder, "twice.png", pictureWithMotifs({{10, 10}, {30, 20}}));
    const std::string small = savePng(folder, "small.png", pictureWithMotifs({}, 8, 6));
    const ProgramRun r = cli(folder, {"check", test, "--against", twice, small, "--html", folder.file("report")});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string page = textOf(folder.file("report/index.html"));
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.find("src=\"http"), std::string::npos);
    EXPECT_EQ(page.find("href=\"http"), std::string::npos);
    EXPECT_EQ(page.find("<link"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_NE(page.find("data:image/png;base64,"), std::string::npos);
    EXPECT_NE(page.find("background:#C8C8C8"), std::string::npos); // a swatch of c8
    EXPECT_NE(page.find("(32, 22)"), std::string::npos); // the other place
    EXPECT_NE(page.find("lies outside the 8 x 6 capture"), std::string::npos);

    const std::string chromium = chromiumProgram();
    if (chromium.empty())
        GTEST_SKIP() << "chromium is not installed: the HTML report is not drawn";
    const Result<Bitmap> shot = drawnByChromium(folder, chromium, folder.file("report/index.html"), 1200, 900);
    ASSERT_TRUE(shot.ok()) << shot.error().message;
    EXPECT_EQ(shot->width(), 1200);
    // The swatches show the motif's middle, #6464C8; the ground around the motif, which
    // no swatch shows, comes from the pictures of the capture.
    bool centreSeen = false;
    bool groundSeen = false;
    for (std::int32_t y = 0; y < shot->height(); ++y)
        for (std::int32_t x = 0; x < shot->width(); ++x) {
            centreSeen |= shot->pixel(x, y) == makeTColor(0x64, 0x64, 0xC8);
            groundSeen |= shot->pixel(x, y) == kGround;
        }
    EXPECT_TRUE(centreSeen);
    EXPECT_TRUE(groundSeen);
}

// On the shared screenshots: a test picked on the 1920 x 1080 one, checked against the
// folder of both, gives the counts that the core's own check gives.
TEST_F(CliCheck, SharedScreenshotsGiveTheCoresCounts)
{
    const std::optional<SharedScreens> screens = sharedScreens();
    if (!screens)
        GTEST_SKIP() << "the shared screenshots are absent (" HEXOPAL_SHARED_DIR "/screens)";
    const Bitmap& picture = screens->full;
    const Bitmap& other = screens->large;
    const Point point{picture.width() / 3, picture.height() / 4};
    const PixelTest test = pixelTestOfPick(picture, point, picture.pixel(point.x, point.y), 6, 8, TestForm::Strict, {});
    ASSERT_TRUE(writeTestFile(folder.file("t.json"), test).ok());

    const ProgramRun r = cli(
        folder,
        {"check", folder.file("t.json"), "--against", screens->folder.string(), "--json", "--expect", "present"});
    ASSERT_NE(r.status, 2) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    std::map<std::string, std::int64_t> counts;
    for (const auto& check : json["checks"])
        counts[std::filesystem::path(check["capture"].get<std::string>()).filename().string()] = check["count"];
    EXPECT_EQ(counts["desktop-1920x1080.png"], checkTest(picture, test.pattern, TestForm::Strict).count());
    EXPECT_EQ(counts["desktop-3840x2160.png"], checkTest(other, test.pattern, TestForm::Strict).count());
    EXPECT_TRUE(json["checks"][0]["atPlace"]);
}
