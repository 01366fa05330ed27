// hexopal-cli grab as a user meets it: the program run as a process, its exit status and
// messages, and the PNG files it writes held against the screen as another program
// reads it (ImageMagick's import under X11, grim under Wayland).
//
// Suites: CliGrabUsage runs anywhere (no display is reached); X11CliGrab needs an X
// server (xvfb-run); WaylandCliGrab needs the session of tests/wayland-run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "formats/bmp_codec.h"
#include "formats/png_codec.h"
#include "formats/whole_file.h"
#include "support/picture_difference.h"
#include "support/program_run.h"
#include "support/screen_colour_windows.h"
#include "support/temp_folder.h"
#include "testfile/test_file.h"

using namespace hexopal;

namespace {

// Runs hexopal-cli with the environment words before it (env's own form: "-u", "DISPLAY").
ProgramRun cli(const TempFolder& folder, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment = {})
{
    return runProgram(folder, HEXOPAL_CLI, arguments, environment);
}

bool runQuietly(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// The picture of a PNG file, or of a BMP file for a name that ends in .bmp or .BMP.
std::optional<Bitmap> pngOf(const std::string& fileName)
{
    Result<std::vector<std::uint8_t>> bytes = readWholeFile(fileName);
    if (!bytes)
        return std::nullopt;
    const std::string extension = std::filesystem::path(fileName).extension().string();
    Result<Bitmap> picture = extension == ".bmp" || extension == ".BMP" ? decodeBmp(*bytes)
                                                                        : decodePng(*bytes, fileName);
    if (!picture)
        return std::nullopt;
    return std::move(picture.value());
}

// Bad usage is refused before any screen is read, so these need no display; the one
// case that needs a display to be refused has none.
TEST(CliGrabUsage, BadUsageExitsWithTwoAndNamesTheCause)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "taken.png");
    const std::string shot = folder.file("shot.png");
    struct Case {
        std::vector<std::string> arguments;
        std::string said; // a part of the message
    };
    const Case cases[] = {
        {{"grab"}, "--output is required"},
        {{"grab", "--region", "10,10,0,5", "-o", shot}, "--region takes X,Y,W,H"},
        {{"grab", "--region", "10,10,5", "-o", shot}, "--region takes X,Y,W,H"},
        {{"grab", "--region", "1,2,3,4x", "-o", shot}, "--region takes X,Y,W,H"},
        {{"grab", "--whole", "--monitor", "DP-1", "-o", shot}, "excludes"},
        {{"grab", "--every", "100", "-o", shot}, "requires --count"},
        {{"grab", "--every", "0", "--count", "2", "-o", shot}, "--every"},
        {{"grab", "-o", folder.file("missing/shot.png")}, "does not exist"},
        {{"grab", "-o", folder.file("taken.png")}, "not a regular file"},
        {{"grab", "-o", shot}, "no X11 or Wayland display: DISPLAY and WAYLAND_DISPLAY are unset"},
    };
    for (const Case& c : cases) {
        const ProgramRun r = cli(folder, c.arguments, {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"});
        EXPECT_EQ(r.status, 2) << c.arguments[1] << ": " << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.said << " not in: " << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(shot));
    // The check needs no display either.
    EXPECT_EQ(cli(folder, {"check", "--help"}, {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"}).status, 0);
    EXPECT_EQ(cli(folder, {"grab", "--help"}, {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"}).status, 0);
}

// A display that is named but does not answer: the grab fails, naming it.
TEST(CliGrabUsage, ADisplayThatDoesNotAnswerFailsTheGrab)
{
    TempFolder folder;
    struct Case {
        std::vector<std::string> environment;
        std::string said;
    };
    const Case cases[] = {
        {{"-u", "WAYLAND_DISPLAY", "DISPLAY=:9997"}, "cannot reach the X11 display :9997"},
        {{"-u", "DISPLAY", "WAYLAND_DISPLAY=" + folder.file("no-compositor")},
         "cannot reach the Wayland display " + folder.file("no-compositor")},
    };
    for (const Case& c : cases) {
        const ProgramRun r = cli(folder, {"grab", "-o", folder.file("shot.png")}, c.environment);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
}

// Coloured windows over a grey screen: each probe a colour of its own, some across the
// middle where the tests split the screen into two monitors, and across the edges of
// the region grabbed.
class X11CliGrab : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!windows_.connected())
            GTEST_SKIP() << "No X server: run under Xvfb";
        if (!runQuietly("command -v import"))
            GTEST_SKIP() << "ImageMagick's import is not installed";
        size_ = windows_.screenSize();
        windows_.put(Rect{0, 0, size_.width, size_.height}, makeTColor(90, 90, 90));
        const std::int32_t middle = size_.width / 2;
        const Rect probes[] = {
            {0, 0, 1, 1}, // the desktop's corners
            {size_.width - 1, size_.height - 1, size_.width, size_.height},
            {middle - 3, 100, middle + 3, 140}, // across the monitors' border
            {200, 150, 260, 170}, // across the region's left edge
            {310, 290, 330, 320}, // across its bottom-right corner
        };
        std::uint8_t shade = 20;
        for (const Rect& r : probes) {
            windows_.put(
                r, makeTColor(shade, static_cast<std::uint8_t>(255 - shade), static_cast<std::uint8_t>(shade * 3)));
            shade = static_cast<std::uint8_t>(shade + 40);
        }
        windows_.sync();
    }

    // The screen as import reads it, from another connection.
    Bitmap screen() const
    {
        const std::string file = folder_.file("import.png");
        EXPECT_TRUE(runQuietly("import -window root " + shellQuoted(file)));
        std::optional<Bitmap> picture = pngOf(file);
        EXPECT_TRUE(picture.has_value()) << "import could not read the screen";
        return picture ? std::move(*picture) : Bitmap{};
    }

    // Grabs with the arguments and holds the file against the screen's part at the origin.
    void expectGrabOf(const std::vector<std::string>& arguments, Rect part, const std::string& name = "shot.png")
    {
        const std::string shot = folder_.file(name);
        std::vector<std::string> all{"grab", "-o", shot};
        all.insert(all.end(), arguments.begin(), arguments.end());
        const ProgramRun r = cli(folder_, all);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::optional<Bitmap> picture = pngOf(shot);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->width(), part.width());
        EXPECT_EQ(picture->height(), part.height());
        const Bitmap seen = screen();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(firstDifference(*picture, seen, {part.left, part.top}), "");
    }

    ColourWindows windows_;
    ColourWindows::Size size_;
    TempFolder folder_;
};

TEST_F(X11CliGrab, TheWholeDesktopIsTheScreenAndTheCheckReadsIt)
{
    expectGrabOf({}, {0, 0, size_.width, size_.height});
    expectGrabOf({"--whole"}, {0, 0, size_.width, size_.height});

    // A test picked on the screen's picture fires at its place in the grab.
    const Bitmap seen = screen();
    ASSERT_FALSE(seen.empty());
    const Point place{size_.width / 2, 120};
    const PixelTest test = pixelTestOfPick(seen, place, seen.pixel(place.x, place.y), 2, 0, TestForm::Strict, {});
    const std::string testFile = folder_.file("test.json");
    ASSERT_TRUE(writeTestFile(testFile, test).ok());
    const ProgramRun checked = cli(folder_,
                                   {"check", testFile, "--against", folder_.file("shot.png"), "--expect", "present"});
    EXPECT_EQ(checked.status, 0) << checked.err;
}

TEST_F(X11CliGrab, AMonitorByItsNameAndARegionAreTheirPartOfTheScreen)
{
    const std::int32_t half = size_.width / 2;
    const std::string left = std::to_string(half) + "/300x" + std::to_string(size_.height) + "/200+0+0";
    const std::string right = std::to_string(size_.width - half) + "/300x" + std::to_string(size_.height) + "/200+"
        + std::to_string(half) + "+0";
    ASSERT_TRUE(runQuietly("xrandr --setmonitor HEXOPAL-LEFT " + left + " none"));
    ASSERT_TRUE(runQuietly("xrandr --setmonitor HEXOPAL-RIGHT " + right + " none"));
    struct Unset {
        ~Unset() { runQuietly("xrandr --delmonitor HEXOPAL-LEFT; xrandr --delmonitor HEXOPAL-RIGHT"); }
    } unset;

    expectGrabOf({"--monitor", "HEXOPAL-RIGHT"}, {half, 0, size_.width, size_.height});
    expectGrabOf({"--monitor", "HEXOPAL-LEFT"}, {0, 0, half, size_.height});
    expectGrabOf({"--region", "230,160,91,151"}, {230, 160, 321, 311});
    expectGrabOf({"--region", "0,0,1,1"}, {0, 0, 1, 1});
    expectGrabOf({"--region", "230,160,91,151"}, {230, 160, 321, 311}, "shot.BMP"); // a BMP file

    const ProgramRun unknown = cli(folder_, {"grab", "--monitor", "HEXOPAL-NONE", "-o", folder_.file("none.png")});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("no monitor named HEXOPAL-NONE; the monitors are "), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("HEXOPAL-RIGHT (" + std::to_string(half) + ",0,"), std::string::npos) << unknown.err;
    EXPECT_FALSE(std::filesystem::exists(folder_.file("none.png")));
}

TEST_F(X11CliGrab, ARegionOffTheScreenIsBadUsage)
{
    const std::string w = std::to_string(size_.width);
    const std::string h = std::to_string(size_.height);
    const std::vector<std::string> regions = {
        w + ",0,10,10", // wholly past the right edge
        "-10,-10,10,10", // wholly above and left
        std::to_string(size_.width - 5) + ",0,10,10", // partly off
        "0,0," + w + "," + std::to_string(size_.height + 1),
    };
    for (const std::string& region : regions) {
        const ProgramRun r = cli(folder_, {"grab", "--region", region, "-o", folder_.file("off.png")});
        EXPECT_EQ(r.status, 2) << region;
        EXPECT_NE(r.err.find("the region "), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(folder_.file("off.png"))) << region;
    }
}

TEST_F(X11CliGrab, ASeriesWritesItsCountOfNumberedFiles)
{
    const ProgramRun r = cli(
        folder_, {"grab", "--region", "0,0,64,48", "--every", "30", "--count", "3", "-o", folder_.file("shot.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* name : {"shot-0001.png", "shot-0002.png", "shot-0003.png"}) {
        const std::optional<Bitmap> picture = pngOf(folder_.file(name));
        ASSERT_TRUE(picture.has_value()) << name;
        EXPECT_EQ(picture->width(), 64);
        EXPECT_EQ(picture->height(), 48);
    }
    EXPECT_FALSE(std::filesystem::exists(folder_.file("shot-0004.png")));
    EXPECT_FALSE(std::filesystem::exists(folder_.file("shot.png")));

    // Every picture late (a grab takes longer than a millisecond): the count still holds.
    const ProgramRun late = cli(
        folder_, {"grab", "--region", "0,0,8,8", "--every", "1", "--count", "5", "-o", folder_.file("late.png")});
    ASSERT_EQ(late.status, 0) << late.err;
    for (const char* name : {"late-0001.png", "late-0005.png"})
        EXPECT_TRUE(pngOf(folder_.file(name)).has_value()) << name;
    EXPECT_FALSE(std::filesystem::exists(folder_.file("late-0006.png")));
}

// Inside the session of tests/wayland-run the desktop portal takes the grab; grim reads
// the same screen straight from the compositor. The output shows a picture of the
// test's own as its background, different at every pixel of a row and a column.
TEST(WaylandCliGrab, TheDesktopItsMonitorAndARegionAreTheScreenAsGrimReadsIt)
{
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!wayland || !*wayland)
        GTEST_SKIP() << "No Wayland session: run under tests/wayland-run";
    TempFolder folder;
    const std::string reference = folder.file("grim.png");
    const auto grim = [&]() -> std::optional<Bitmap> {
        if (!runQuietly("grim " + shellQuoted(reference)))
            return std::nullopt;
        return pngOf(reference);
    };
    const std::optional<Bitmap> before = grim();
    ASSERT_TRUE(before.has_value()) << "grim could not read the screen";
    Bitmap pattern = Bitmap::create(before->width(), before->height(), PixelFormat::Bits24).value();
    for (std::int32_t y = 0; y < pattern.height(); ++y)
        for (std::int32_t x = 0; x < pattern.width(); ++x)
            pattern.setPixel(x, y,
                             makeTColor(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                        static_cast<std::uint8_t>(16 * (x / 256) + y / 256)));
    const std::string background = folder.file("background.png");
    ASSERT_TRUE(replaceFile(background, encodePng(pattern).value()).ok());
    std::filesystem::permissions(folder.path(),
                                 std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    std::filesystem::permissions(background, std::filesystem::perms::others_read, std::filesystem::perm_options::add);
    ASSERT_TRUE(runQuietly("swaymsg output HEADLESS-1 bg " + shellQuoted(background) + " center"));
    struct Restore {
        ~Restore() { runQuietly("swaymsg output HEADLESS-1 bg '#ff0000' solid_color"); }
    } restore;
    bool shown = false;
    for (int i = 0; i < 100 && !shown; ++i) {
        const std::optional<Bitmap> now = grim();
        shown = now && now->width() == pattern.width() && firstDifference(*now, pattern, {0, 0}).empty();
        if (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(shown) << "the background never showed";

    struct Case {
        std::vector<std::string> arguments;
        Rect part;
    };
    const Case cases[] = {
        {{"--whole"}, {0, 0, pattern.width(), pattern.height()}},
        {{"--monitor", "HEADLESS-1"}, {0, 0, pattern.width(), pattern.height()}},
        {{"--region", "250,240,300,41"}, {250, 240, 550, 281}},
    };
    for (const Case& c : cases) {
        const std::string shot = folder.file("shot.png");
        std::vector<std::string> all{"grab", "-o", shot};
        all.insert(all.end(), c.arguments.begin(), c.arguments.end());
        const ProgramRun r = cli(folder, all);
        ASSERT_EQ(r.status, 0) << c.arguments[0] << ": " << r.err;
        const std::optional<Bitmap> picture = pngOf(shot);
        ASSERT_TRUE(picture.has_value()) << c.arguments[0];
        EXPECT_EQ(picture->width(), c.part.width()) << c.arguments[0];
        EXPECT_EQ(picture->height(), c.part.height()) << c.arguments[0];
        EXPECT_EQ(firstDifference(*picture, pattern, {c.part.left, c.part.top}), "") << c.arguments[0];
    }
}

} // namespace
