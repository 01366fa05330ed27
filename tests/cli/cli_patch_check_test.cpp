// hexopal-cli check of patch tests as a user meets it: test files saved here checked by
// the program run as a process against pictures where the patch holds, moved, doubled,
// changed a little, or is missing; its exit status, its lines, its JSON and its JUnit
// and HTML reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <variant>

#include "formats/picture_files.h"
#include "formats/png_codec.h"
#include "formats/whole_file.h"
#include "patch/patch_correlation.h"
#include "patch/patch_search.h"
#include "support/cli_support.h"
#include "support/program_run.h"
#include "support/temp_folder.h"
#include "testfile/test_file.h"

using namespace hexopal;

namespace {

constexpr TColor kGround = 0x404040;
constexpr int kMotif = 7;
constexpr Point kCorner{10, 10}; // of the motif the test is picked on
constexpr Point kPick{13, 13}; // the motif's middle

// A 60 x 40 picture of one colour with a 7 x 7 motif of colours of its own at each
// given top-left corner, each channel of the motif raised by `brighter`.
Bitmap pictureWithMotifs(std::initializer_list<Point> corners, int brighter = 0)
{
    Bitmap b = Bitmap::create(60, 40, PixelFormat::Bits24).value();
    b.fill({0, 0, 60, 40}, kGround);
    for (Point c : corners)
        for (std::int32_t y = 0; y < kMotif; ++y)
            for (std::int32_t x = 0; x < kMotif; ++x)
                b.setPixel(c.x + x, c.y + y,
                           makeTColor(static_cast<std::uint8_t>(30 * x + 20 + brighter),
                                      static_cast<std::uint8_t>(30 * y + 20 + brighter),
                                      static_cast<std::uint8_t>((x * y * 37) % 200 + brighter)));
    return b;
}

std::string savePng(const TempFolder& folder, const std::string& name, const Bitmap& b)
{
    EXPECT_TRUE(replaceFile(folder.file(name), encodePng(b).value()).ok());
    return folder.file(name);
}

// The patch test of the motif's middle, its patch the whole motif, picked in a picture
// that lay at the origin on the screen.
PatchTest motifTest(PatchMatch match, int tolerance = 0, double confidence = 0.0, Point origin = {})
{
    const Bitmap picture = pictureWithMotifs({kCorner});
    PatchTest test;
    test.patch = cutPatch(picture, patchRect(picture, kPick, kMotif), kPick);
    test.match = match;
    test.tolerance = tolerance;
    test.confidence = confidence;
    test.point = kPick;
    test.place = {origin, picture.width(), picture.height()};
    return test;
}

std::string saveTest(const TempFolder& folder, const std::string& name, const PatchTest& test)
{
    EXPECT_TRUE(writeTestFile(folder.file(name), test).ok());
    return folder.file(name);
}

class CliPatchCheck : public ::testing::Test {
protected:
    ProgramRun cli(const std::vector<std::string>& arguments) { return runProgram(folder, HEXOPAL_CLI, arguments); }

    TempFolder folder;
};

} // namespace

// Each kind of match against the motif where it was picked, moved, doubled, a little
// brighter and missing, with each expectation: the exit status and the line.
TEST_F(CliPatchCheck, ExitStatusAndLinesForEachMatchAndPicture)
{
    const std::string exact = saveTest(folder, "exact.json", motifTest(PatchMatch::Exact));
    const std::string tolerant = saveTest(folder, "tolerant.json", motifTest(PatchMatch::Tolerant, 8));
    const std::string correlation = saveTest(folder, "correlation.json", motifTest(PatchMatch::Correlation, 0, 0.95));
    const std::string once = savePng(folder, "once.png", pictureWithMotifs({kCorner}));
    const std::string moved = savePng(folder, "moved.png", pictureWithMotifs({{40, 25}}));
    const std::string doubled = savePng(folder, "doubled.png", pictureWithMotifs({kCorner, {40, 25}}));
    const std::string brighter = savePng(folder, "brighter.png", pictureWithMotifs({kCorner}, 8));
    const std::string brighterStill = savePng(folder, "brighter9.png", pictureWithMotifs({kCorner}, 9));
    const std::string none = savePng(folder, "none.png", pictureWithMotifs({}));
    struct Case {
        std::string test;
        std::string capture;
        const char* expect;
        int status;
        const char* found;
    };
    const Case cases[] = {
        {exact, once, "unique", 0, "found there, at 1 place: (13, 13); at the place 0 of 49 pixels differ"},
        {exact, moved, "unique", 1, "found not there, at 1 place: (43, 28);"},
        {exact, moved, "present", 1, "found not there, at 1 place: (43, 28);"},
        {exact, doubled, "unique", 1, "found there, at 2 places: (13, 13), (43, 28);"},
        {exact, doubled, "present", 0, "found there, at 2 places"},
        {exact, brighter, "present", 1,
         "found not there, at no place; at the place 49 of 49 pixels differ, largest "
         "channel difference 8"},
        {exact, none, "absent", 0, "at no place"},
        {tolerant, brighter, "unique", 0, "found there, at 1 place: (13, 13); at the place 49 of 49 pixels differ"},
        {tolerant, brighterStill, "present", 1, "found not there, at no place;"},
        {tolerant, doubled, "unique", 1, "at 2 places"},
        {correlation, once, "unique", 0,
         "found there, at 1 place: (13, 13), none apart from the place; score at "
         "the place 1.0000, best elsewhere"},
        // Correlation ignores brightness: the brighter motif scores as high.
        {correlation, brighterStill, "unique", 0,
         "found there, at 1 place: (13, 13), none apart from the place; "
         "score at the place 1.0000"},
        {correlation, moved, "unique", 1,
         "found not there, at 1 place: (43, 28), 1 apart from the place; score at "
         "the place 0.0000, best elsewhere 1.0000 at (43, 28)"},
        {correlation, doubled, "unique", 1, "found there, at 2 places: (13, 13), (43, 28), 1 apart from the place"},
        {correlation, doubled, "present", 0, "at 2 places"},
        // A place of one colour has no variance: correlation scores it 0.
        {correlation, none, "absent", 0, "at no place; score at the place 0.0000, best elsewhere 0.0000"},
    };
    for (const Case& c : cases) {
        const ProgramRun r = cli({"check", c.test, "--against", c.capture, "--expect", c.expect});
        const std::string what = c.test + " " + c.capture + " " + c.expect + "\n" + r.out + r.err;
        EXPECT_EQ(r.status, c.status) << what;
        const std::vector<std::string> lines = linesOf(r.out);
        ASSERT_EQ(lines.size(), 2u) << what;
        EXPECT_EQ(lines[0].rfind((c.status == 0 ? "PASS " : "FAIL ") + c.test + " against " + c.capture + ": ", 0), 0u)
            << lines[0];
        EXPECT_NE(lines[0].find(std::string("expected ") + c.expect + " at (13, 13); "), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.found), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1], c.status == 0 ? "1 passed, 0 failed" : "0 passed, 1 failed");
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
}

// Correlation scores the patch high one pixel beside its place too: those places count
// as the place, so a low confidence still finds the motif unique, and a second motif
// apart from it is not. The places are the core's own.
TEST_F(CliPatchCheck, CorrelationCountsPlacesOverlappingThePlaceAsIt)
{
    const PatchTest test = motifTest(PatchMatch::Correlation, 0, 0.5);
    const std::string file = saveTest(folder, "low.json", test);
    const Bitmap once = pictureWithMotifs({kCorner});
    const Bitmap doubled = pictureWithMotifs({kCorner, {40, 25}});
    const ProgramRun r = cli({"check", file, "--against", savePng(folder, "once.png", once),
                              savePng(folder, "doubled.png", doubled), "--json"});
    EXPECT_EQ(r.status, 1) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    ASSERT_EQ(json["checks"].size(), 2u);
    const auto& alone = json["checks"][0];
    EXPECT_EQ(alone["kind"], "patch");
    EXPECT_EQ(alone["match"], "correlation");
    EXPECT_EQ(alone["confidence"], 0.5);
    EXPECT_EQ(alone["patchSize"], (nlohmann::json{{"width", 7}, {"height", 7}}));
    EXPECT_EQ(alone["count"], findCorrelated(once, test.patch, 0.5)->count());
    EXPECT_GT(alone["count"].get<int>(), 1);
    EXPECT_EQ(alone["apart"], 0) << alone.dump();
    EXPECT_EQ(alone["holds"], true);
    EXPECT_NEAR(alone["scoreAtPlace"].get<double>(), 1.0, 1e-4);
    EXPECT_LT(alone["bestElsewhere"].get<double>(), 0.5);

    const auto& twice = json["checks"][1];
    EXPECT_EQ(twice["count"], findCorrelated(doubled, test.patch, 0.5)->count());
    EXPECT_GT(twice["apart"].get<int>(), 0);
    EXPECT_EQ(twice["holds"], false);
    EXPECT_NEAR(twice["bestElsewhere"].get<double>(), 1.0, 1e-4);
    EXPECT_EQ(twice["bestElsewherePlace"], (nlohmann::json{{"x", 43}, {"y", 28}}));
    EXPECT_EQ(json["passed"], 1);
    EXPECT_EQ(json["failed"], 1);
}

// A flat patch cannot be scored by correlation: each capture gives an error check, the
// cause is named once on stderr, the status is 2, and the other tests still run.
TEST_F(CliPatchCheck, FlatCorrelationPatchIsAnErrorNamedOnce)
{
    PatchTest flat = motifTest(PatchMatch::Correlation, 0, 0.9);
    flat.point = {40, 30};
    const Bitmap ground = pictureWithMotifs({});
    flat.patch = cutPatch(ground, patchRect(ground, flat.point, 5), flat.point);
    const std::string flatFile = saveTest(folder, "flat.json", flat);
    const std::string exact = saveTest(folder, "exact.json", motifTest(PatchMatch::Exact));
    const std::string a = savePng(folder, "a.png", pictureWithMotifs({kCorner}));
    const std::string b = savePng(folder, "b.png", pictureWithMotifs({kCorner}));
    const ProgramRun r = cli({"check", flatFile, exact, "--against", a, b, "--junit", folder.file("junit.xml")});
    EXPECT_EQ(r.status, 2);
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0].rfind("PASS " + exact + " against " + a, 0), 0u) << lines[0];
    EXPECT_EQ(lines[2], "2 passed, 0 failed");
    EXPECT_EQ(r.err,
              "hexopal-cli check: Cannot check the patch test " + flatFile
                  + ". Its patch is flat: red, green or blue is the same in every pixel, and correlation scores such "
                    "a patch the same everywhere\n");
    const std::vector<std::uint8_t> junit = TempFolder::read(folder.file("junit.xml"));
    const std::string xml(junit.begin(), junit.end());
    EXPECT_NE(xml.find("tests=\"4\" failures=\"0\" errors=\"2\""), std::string::npos) << xml;
}

// A test picked in a grabbed part of the screen lies at its screen point in a capture
// of the whole screen, and at its own point with --origin at the part; pixel and patch
// tests run side by side over a folder on two threads.
TEST_F(CliPatchCheck, PlaceFollowsTheOriginBesidePixelTests)
{
    const std::string patch = saveTest(folder, "patch.json", motifTest(PatchMatch::Tolerant, 4, 0.0, {100, 50}));
    const Bitmap part = pictureWithMotifs({kCorner});
    const PixelTest pixelTest = pixelTestOfPick(part, kPick, part.pixel(kPick.x, kPick.y), 2, 0, TestForm::Strict,
                                                Point{100, 50});
    ASSERT_TRUE(writeTestFile(folder.file("pixel.json"), pixelTest).ok());
    Bitmap whole = Bitmap::create(200, 120, PixelFormat::Bits24).value();
    whole.fill({0, 0, 200, 120}, kGround);
    whole.copyRect({100, 50, 160, 90}, part, {0, 0, 60, 40});
    std::filesystem::create_directory(folder.file("shots"));
    savePng(folder, "shots/whole.png", whole);
    savePng(folder, "shots/moved.png", pictureWithMotifs({{30, 20}}));

    const ProgramRun onScreen = cli({"check", folder.file("patch.json"), folder.file("pixel.json"), "--against",
                                     folder.file("shots"), "--jobs", "2"});
    EXPECT_EQ(onScreen.status, 1) << onScreen.out << onScreen.err;
    const std::vector<std::string> lines = linesOf(onScreen.out);
    ASSERT_EQ(lines.size(), 5u) << onScreen.out;
    EXPECT_EQ(lines[0].rfind("FAIL " + folder.file("patch.json") + " against " + folder.file("shots/moved.png"), 0), 0u)
        << lines[0];
    EXPECT_NE(lines[0].find("tolerant patch test (7 x 7, tolerance 4), expected unique at (113, 63); found not "
                            "there, the patch there reaches outside the 60 x 40 capture, at 1 place: (33, 23)"),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(lines[1].rfind("PASS " + folder.file("patch.json") + " against " + folder.file("shots/whole.png"), 0), 0u)
        << lines[1];
    EXPECT_NE(lines[1].find("expected unique at (113, 63); found there, at 1 place: (113, 63)"), std::string::npos)
        << lines[1];
    EXPECT_EQ(lines[3].rfind("PASS " + folder.file("pixel.json") + " against " + folder.file("shots/whole.png"), 0), 0u)
        << lines[3];
    EXPECT_EQ(lines[4], "2 passed, 2 failed");

    const ProgramRun inPart = cli(
        {"check", folder.file("patch.json"), "--against", savePng(folder, "part.png", part), "--origin", "100,50"});
    EXPECT_EQ(inPart.status, 0) << inPart.out;
    EXPECT_NE(inPart.out.find("expected unique at (13, 13); found there"), std::string::npos) << inPart.out;
}

// The JUnit report of patch tests is valid against the Jenkins schema and fails the
// check that does not hold with its line; the HTML page shows the patch beside the
// capture at the place, and Chromium draws the motif from it.
TEST_F(CliPatchCheck, JunitAndHtmlReports)
{
    const std::string test = saveTest(folder, "t.json", motifTest(PatchMatch::Correlation, 0, 0.95));
    const std::string once = savePng(folder, "once.png", pictureWithMotifs({kCorner}));
    const std::string moved = savePng(folder, "moved.png", pictureWithMotifs({{40, 25}}));
    const ProgramRun r = cli({"check", test, "--against", once, moved, "--junit", folder.file("junit.xml"), "--html",
                              folder.file("report")});
    EXPECT_EQ(r.status, 1) << r.err;

    const std::vector<std::uint8_t> junit = TempFolder::read(folder.file("junit.xml"));
    const std::string xml(junit.begin(), junit.end());
    EXPECT_NE(xml.find("<failure type=\"unique\" message=\"FAIL " + test + " against " + moved
                       + ": correlation patch test (7 x 7, confidence 0.95)"),
              std::string::npos)
        << xml;
    if (hasProgram("xmllint")) {
        const ProgramRun valid = runProgram(
            folder, "xmllint",
            {"--noout", "--schema", HEXOPAL_TEST_DATA_DIR "/junit/jenkins-junit.xsd", folder.file("junit.xml")});
        EXPECT_EQ(valid.status, 0) << valid.err;
    }

    const std::vector<std::uint8_t> bytes = TempFolder::read(folder.file("report/index.html"));
    const std::string page(bytes.begin(), bytes.end());
    EXPECT_NE(page.find("<figcaption>the patch, 7 x 7</figcaption>"), std::string::npos);
    EXPECT_NE(page.find("<figcaption>found at (13, 13), largest channel difference 0</figcaption>"), std::string::npos);
    EXPECT_NE(page.find("the patch's place outlined"), std::string::npos);
    EXPECT_NE(page.find("<figcaption>(43, 28)</figcaption>"), std::string::npos); // the place elsewhere
    EXPECT_EQ(page.find("src=\"http"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);

    const std::string chromium = chromiumProgram();
    if (chromium.empty())
        GTEST_SKIP() << "chromium is not installed: the HTML report is not drawn";
    const Result<Bitmap> shot = drawnByChromium(folder, chromium, folder.file("report/index.html"), 1200, 1400);
    ASSERT_TRUE(shot.ok()) << shot.error().message;
    // A colour of the motif's far corner, which nothing else on the page has.
    const TColor corner = pictureWithMotifs({kCorner}).pixel(kCorner.x + kMotif - 1, kCorner.y + kMotif - 1);
    std::int64_t seen = 0;
    for (std::int32_t y = 0; y < shot->height(); ++y)
        for (std::int32_t x = 0; x < shot->width(); ++x)
            seen += shot->pixel(x, y) == corner;
    EXPECT_GT(seen, 64); // magnified, it covers many pixels
}

// On the shared screenshots: exact and correlation patch tests picked on the
// 1920 x 1080 one, checked against the folder of both, give the core's own places.
TEST_F(CliPatchCheck, SharedScreenshotsGiveTheCoresPlaces)
{
    const std::optional<SharedScreens> screens = sharedScreens();
    if (!screens)
        GTEST_SKIP() << "the shared screenshots are absent (" HEXOPAL_SHARED_DIR "/screens)";
    const Bitmap& picture = screens->full;
    const Bitmap& other = screens->large;
    const Point point{picture.width() / 3, picture.height() / 4};
    PatchTest exact;
    exact.patch = cutPatch(picture, patchRect(picture, point, 15), point);
    exact.point = point;
    exact.place = {{}, picture.width(), picture.height()};
    PatchTest correlation = exact;
    correlation.match = PatchMatch::Correlation;
    correlation.confidence = 0.9;
    ASSERT_FALSE(isFlat(correlation.patch));
    saveTest(folder, "exact.json", exact);
    saveTest(folder, "correlation.json", correlation);

    const ProgramRun r = cli({"check", folder.file("exact.json"), folder.file("correlation.json"), "--against",
                              screens->folder.string(), "--json", "--expect", "present"});
    ASSERT_NE(r.status, 2) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    ASSERT_EQ(json["checks"].size(), 4u);
    // Test by test, the captures in name order: the 1920 x 1080 one first.
    EXPECT_EQ(json["checks"][0]["count"], findPatch(picture, exact.patch, 0).count());
    EXPECT_EQ(json["checks"][1]["count"], findPatch(other, exact.patch, 0).count());
    EXPECT_EQ(json["checks"][2]["count"], findCorrelated(picture, correlation.patch, 0.9)->count());
    EXPECT_EQ(json["checks"][3]["count"], findCorrelated(other, correlation.patch, 0.9)->count());
    EXPECT_TRUE(json["checks"][0]["atPlace"]);
    EXPECT_TRUE(json["checks"][2]["atPlace"]);
    EXPECT_NEAR(json["checks"][2]["scoreAtPlace"].get<double>(), 1.0, 1e-4);
}
