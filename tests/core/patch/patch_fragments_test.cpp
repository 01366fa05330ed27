// The patch test as the user gets it: each form run as written against pictures of the
// screen where the patch lies at its place, one pixel off it, and moved elsewhere (the
// OpenCV Python with python3-opencv, pyautogui against the tests' stand-in, the C++
// compiled with g++ against the tiny canvas), and the texts against files reviewed by
// hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "base/decimal.h"
#include "formats/bmp_codec.h"
#include "patch/patch_correlation.h"
#include "patch/patch_files.h"
#include "patch/patch_fragments.h"
#include "patch/patch_search.h"
#include "support/check_pictures.h"
#include "support/generated_code.h"
#include "support/temp_folder.h"

using namespace hexopal;
using namespace pixel_test_pictures;

namespace {

// A 40 x 30 picture of eight colours at random, and a point picked in it.
struct Scene {
    Bitmap picture;
    Point picked;
};

Scene makeScene(Point picked, unsigned seed)
{
    std::mt19937 random(seed);
    return {randomPicture(formatCases()[5], 40, 30, 8, random), picked};
}

// Where the picture lies on the screen that a form reads, against where the test says it
// lies, and whether its patch has been moved elsewhere in it.
struct Placement {
    const char* what;
    Point origin; // where the test says the picture lies
    Point placed; // where it lies on the screen
    bool patchMoved;
};

const Placement kPlacements[] = {
    {"the picture itself, at the screen's corner", {0, 0}, {0, 0}, false},
    {"grabbed from a part of a larger screen", {23, 17}, {23, 17}, false},
    {"one pixel left of its place", {23, 17}, {22, 17}, false},
    {"its patch moved elsewhere in the picture", {23, 17}, {23, 17}, true},
};

// The picture with the patch's pixels copied to a place far from its own, and its own
// place painted over with colours that are not the picture's.
Bitmap withPatchMoved(const Bitmap& picture, const PatchTest& test)
{
    Bitmap moved = picture;
    const Point corner = patchCorner(test.patch, test.point);
    const Point to{corner.x < picture.width() / 2 ? picture.width() - test.patch.width : 0,
                   corner.y < picture.height() / 2 ? picture.height() - test.patch.height : 0};
    for (std::int32_t y = 0; y < test.patch.height; ++y)
        for (std::int32_t x = 0; x < test.patch.width; ++x)
            moved.setPixel(corner.x + x, corner.y + y,
                           makeTColor(static_cast<std::uint8_t>(17 * x), 200, static_cast<std::uint8_t>(23 * y)));
    for (std::int32_t y = 0; y < test.patch.height; ++y)
        for (std::int32_t x = 0; x < test.patch.width; ++x)
            moved.setPixel(to.x + x, to.y + y, test.patch.at(x, y));
    return moved;
}

// A 90 x 70 screen of colours at random with the picture (its patch moved where the
// placement says) at its place, written as a BMP file.
std::string writeScreen(const Scene& scene, const PatchTest& test, const Placement& p, TempFolder& folder)
{
    std::mt19937 random(99);
    Bitmap screen = randomPicture(formatCases()[5], 90, 70, 8, random);
    const Bitmap shown = p.patchMoved ? withPatchMoved(scene.picture, test) : scene.picture;
    screen.copyRect({p.placed.x, p.placed.y, p.placed.x + shown.width(), p.placed.y + shown.height()}, shown,
                    {0, 0, shown.width(), shown.height()});
    return folder.write("screen.bmp", encodeBmp(screen));
}

PatchTest exactTest(const Scene& scene, Point origin)
{
    const std::optional<Patch> patch = smallestUniquePatch(scene.picture, scene.picked, 0);
    EXPECT_TRUE(patch);
    return {patch.value_or(Patch{}),
            PatchMatch::Exact,
            0,
            0.0,
            scene.picked,
            {origin, scene.picture.width(), scene.picture.height()}};
}

PatchTest correlationTest(const Scene& scene, Point origin)
{
    const Result<CorrelationSearch> search = smallestClearPatch(scene.picture, scene.picked);
    EXPECT_TRUE(search && search->clear) << "no patch stands clear";
    const CorrelationFit fit = search && search->clear ? *search->clear : CorrelationFit{};
    return {fit.patch,
            PatchMatch::Correlation,
            0,
            fit.confidence,
            scene.picked,
            {origin, scene.picture.width(), scene.picture.height()}};
}

// Saves the test's patch as Save patch... does, into the folder where the script runs.
void savePatch(const PatchTest& test, TempFolder& folder)
{
    const Result<std::vector<std::string>> saved = savePatches(folder.path().string(), {&test, 1});
    ASSERT_TRUE(saved) << saved.error().message;
}

// Runs Python forms one after the other in one python3 (importing OpenCV takes a while),
// each in a fresh namespace as a script of its own: in its folder, with the stand-in
// pyautogui on the path and its screen file named for it, and for the OpenCV form as its
// first argument. Gives what each printed, a line each.
struct PythonRun {
    std::string folder;
    std::string script;
    std::string screen;
};

std::optional<std::string> runPythonForms(const std::string& python, const std::vector<PythonRun>& runs,
                                          TempFolder& folder)
{
    std::string list;
    for (const PythonRun& r : runs)
        list += r.folder + "\t" + r.script + "\t" + r.screen + "\n";
    writeText(folder.file("runs.txt"), list);
    writeText(folder.file("run_forms.py"),
              "import contextlib, io, os, sys\n"
              "printed = []\n"
              "for line in open(sys.argv[1]).read().splitlines():\n"
              "    folder, script, screen = line.split('\\t')\n"
              "    os.chdir(folder)\n"
              "    os.environ['HEXOPAL_SCREEN'] = screen\n"
              "    sys.argv = [script, screen]\n"
              "    out = io.StringIO()\n"
              "    try:\n"
              "        with contextlib.redirect_stdout(out):\n"
              "            exec(compile(open(script).read(), script, 'exec'), {'__name__': '__main__'})\n"
              "        printed.append(out.getvalue())\n"
              "    except Exception as error:\n"
              "        printed.append('raised %r' % error)\n"
              "print('\\n'.join(printed), end='')\n");
    return runShell("PYTHONPATH='" + std::string(HEXOPAL_TEST_SUPPORT_DIR) + "/pyautogui_stand_in' " + python + " '"
                    + folder.file("run_forms.py") + "' '" + folder.file("runs.txt") + "' 2>&1");
}

// The OpenCV form with the saved screen for the grab: the text up to its grab, then
// patch_test on the screen file.
std::string openCvOnFile(const std::string& form)
{
    const auto grab = form.find("screen = cv2.cvtColor(");
    EXPECT_NE(grab, std::string::npos) << form;
    return "import sys\n" + form.substr(0, grab)
        + "screen = cv2.imread(sys.argv[1])\nprint('passes' if patch_test(screen) else 'fails', end='')\n";
}

std::string pyautoguiOnFile(const std::string& form)
{
    return form + "\nprint('passes' if patch_test() else 'fails', end='')\n";
}

} // namespace

// Each Python form on the screens of the placements: it passes only where the patch lies
// at its place; pyautogui's correlation form also one pixel off, the same place for it.
TEST(PatchPythonForms, PassWhereThePatchLiesAtItsPlaceAndFailWhereItMoved)
{
#ifdef _WIN32
    GTEST_SKIP() << kNoShell;
#endif
    const auto python = pythonWith("cv2, numpy, PIL");
    if (!python)
        GTEST_SKIP() << "no python3 with OpenCV, numpy and Pillow (Debian package python3-opencv)";
    const struct {
        const char* name;
        PatchTest (*test)(const Scene&, Point);
        std::string (*script)(const std::string&);
        PatchForm form;
        bool passesOnePixelOff;
    } forms[] = {
        {"pyautogui, exact", exactTest, pyautoguiOnFile, PatchForm::Pyautogui, false},
        {"pyautogui, confidence", correlationTest, pyautoguiOnFile, PatchForm::Pyautogui, true},
        {"OpenCV", correlationTest, openCvOnFile, PatchForm::OpenCvPython, false},
    };
    // Picked inside, and at the bottom-right corner where the patch is clipped.
    std::vector<std::unique_ptr<TempFolder>> folders;
    std::vector<PythonRun> runs;
    std::vector<std::string> traces;
    std::string expected;
    for (const Point picked : {Point{17, 12}, Point{39, 29}}) {
        const Scene scene = makeScene(picked, 7);
        for (const auto& form : forms) {
            for (const Placement& p : kPlacements) {
                traces.push_back(std::string(form.name) + ", " + p.what + ", picked at " + decimal(picked.x) + ", "
                                 + decimal(picked.y));
                TempFolder& folder = *folders.emplace_back(std::make_unique<TempFolder>());
                const PatchTest test = form.test(scene, p.origin);
                savePatch(test, folder);
                const std::string script = folder.file("patch_form.py");
                writeText(script, form.script(patchFragment(form.form, test)));
                runs.push_back({folder.path().string(), script, writeScreen(scene, test, p, folder)});
                const bool passes = !p.patchMoved && (p.placed == p.origin || form.passesOnePixelOff);
                expected += std::string(expected.empty() ? "" : "\n") + (passes ? "passes" : "fails");
            }
        }
    }
    TempFolder folder;
    const auto out = runPythonForms(*python, runs, folder);
    ASSERT_TRUE(out) << "the scripts failed";
    std::istringstream got(*out);
    std::istringstream want(expected);
    std::string line;
    std::string wanted;
    for (const std::string& trace : traces) {
        std::getline(got, line);
        std::getline(want, wanted);
        EXPECT_EQ(line, wanted) << trace;
    }
}

// The C++ form over the canvas at every point of the picture: it passes exactly where the
// patch matches, pixel for pixel or within the tolerance, as the plain reading of every
// pixel finds it.
TEST(PatchCppForm, CompilesAsWrittenAndPassesWhereThePatchMatches)
{
#ifdef _WIN32
    GTEST_SKIP() << kNoShell;
#endif
    if (!haveCompiler())
        GTEST_SKIP() << "g++ is not installed";
    const int noise = 6;
    for (const Point picked : {Point{17, 12}, Point{0, 29}}) {
        const Scene scene = makeScene(picked, 11);
        // Every channel moved by up to the noise, and the picked pixel's green by exactly
        // that much.
        std::mt19937 random(5);
        Bitmap noisy = scene.picture;
        addNoise(noisy, noise, random);
        noisy.setPixel(picked.x, picked.y, scene.picture.pixel(picked.x, picked.y));
        moveGreenBy(noisy, picked, noise);
        for (int t : {0, noise - 1, noise}) {
            SCOPED_TRACE("tolerance " + decimal(t) + ", picked at " + decimal(picked.x) + ", " + decimal(picked.y));
            const std::optional<Patch> patch = smallestUniquePatch(scene.picture, picked, t);
            ASSERT_TRUE(patch);
            const PatchTest test{*patch, t > 0 ? PatchMatch::Tolerant : PatchMatch::Exact, t, 0.0, picked, {}};
            for (const Bitmap* picture : {&scene.picture, static_cast<const Bitmap*>(&noisy)}) {
                TempFolder folder;
                std::string program;
                const auto out = canvasResults(*picture, picked, patchCppFragment(test), folder, program);
                ASSERT_TRUE(out) << program;
                const TestMatches expected = findPatchByPixelReads(*picture, *patch, t);
                std::string plain;
                for (std::int32_t y = 0; y < picture->height(); ++y)
                    for (std::int32_t x = 0; x < picture->width(); ++x)
                        plain += expected.passes({x, y}) ? '1' : '0';
                EXPECT_EQ(*out, plain);
                const bool atPlace = (*out)[static_cast<std::size_t>(picked.y * picture->width() + picked.x)] == '1';
                EXPECT_EQ(atPlace, picture == &scene.picture || t >= noise);
            }
        }
    }
}

namespace {

// A 5 x 5 patch clipped to 5 x 4 at a picture's top edge, picked at (2, 1) in it.
Patch reviewedPatch()
{
    Patch patch{5, 4, {2, 1}, {}};
    for (int i = 0; i < 20; ++i)
        patch.pixels.push_back(makeTColor(static_cast<std::uint8_t>(12 * i), static_cast<std::uint8_t>(255 - 7 * i),
                                          static_cast<std::uint8_t>(i % 3 == 0 ? 0 : 128)));
    return patch;
}

} // namespace

// The texts as the user copies them, from a file (at the screen's corner) and grabbed
// from a part of the screen (naming the origin), against the files reviewed by hand.
TEST(PatchForms, MatchTheFilesReviewedByHand)
{
    const Patch patch = reviewedPatch();
    const ScreenPlace file{{0, 0}, 1024, 768};
    const ScreenPlace grabbed{{1500, 900}, 400, 300};
    const PatchTest exact{patch, PatchMatch::Exact, 0, 0.0, {310, 1}, file};
    const PatchTest tolerant{patch, PatchMatch::Tolerant, 8, 0.0, {310, 1}, grabbed};
    const PatchTest correlation{patch, PatchMatch::Correlation, 0, 0.937, {310, 1}, grabbed};
    const struct {
        PatchForm form;
        const PatchTest& test;
        const char* file;
    } cases[] = {
        {PatchForm::AutoHotkey, exact, "patch_exact.ahk"},
        {PatchForm::AutoHotkey, tolerant, "patch_tolerant_grabbed.ahk"},
        {PatchForm::Pyautogui, exact, "patch_exact_pyautogui.txt"},
        {PatchForm::Pyautogui, correlation, "patch_correlation_grabbed_pyautogui.txt"},
        {PatchForm::OpenCvPython, correlation, "patch_correlation_grabbed_opencv.txt"},
        {PatchForm::Cpp, tolerant, "patch_tolerant_cpp.txt"},
    };
    for (const auto& c : cases) {
        const std::string reviewed = std::string(HEXOPAL_TEST_DATA_DIR) + "/patch_test/" + c.file;
        ASSERT_TRUE(std::filesystem::exists(reviewed)) << c.file;
        EXPECT_EQ(patchFragment(c.form, c.test), readText(reviewed)) << c.file;
    }
}

TEST(PatchForms, EachFormTakesOnlyTheKindsItCanTest)
{
    const PatchTest tolerant{reviewedPatch(), PatchMatch::Tolerant, 8, 0.0, {310, 1}, {{}, 1024, 768}};
    EXPECT_EQ(patchFragment(PatchForm::Pyautogui, tolerant), ""); // pyautogui has no tolerance
    EXPECT_EQ(patchFragment(PatchForm::OpenCvPython, tolerant), "");
    PatchTest correlation = tolerant;
    correlation.match = PatchMatch::Correlation;
    EXPECT_EQ(patchFragment(PatchForm::AutoHotkey, correlation), "");
    EXPECT_EQ(patchFragment(PatchForm::Cpp, correlation), "");
}
