/*
 * Runs pixel and patch tests against saved captures and records for each pair whether the outcome
 * is the expected one. capturesOf() turns paths into a list of files; checkCaptures() shares such
 * files among threads, reads each once through readCapture() and hands it to checkCapture() for
 * every test. That chooses the pixel or the patch check. The pixel check fills in the place, the
 * matches and the colours first, because holdsAsExpected() and cutCrops() work from those fields.
 */
#include "report/capture_check.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <numeric>
#include <thread>
#include <variant>

#include "base/error_text.h"
#include "base/messages.h"
#include "check/picture_check.h"
#include "formats/picture_files.h"
#include "report/patch_check.h"
#include "snippets/neighbourhood.h"

namespace hexopal {

namespace {

constexpr std::size_t kOtherCrops = 3;

bool isPicture(const std::filesystem::path& path)
{
    const std::optional<PictureFileKind> kind = pictureKindOf(pictureExtension(path.filename().string()));
    return kind == PictureFileKind::Bitmap || kind == PictureFileKind::Png;
}

} // namespace

// Reach 5 around (2, 3) asks for columns -3 to 7 and rows -2 to 8, of which clipping leaves 0 to 7
// and 0 to 8. The right and bottom bounds are exclusive, hence the + 1. A centre outside the
// capture still gives a crop when its surroundings reach inside, and it stays in the capture's
// coordinates.
std::optional<CaptureCrop> cropAround(const Bitmap& capture, Point centre, int reach)
{
    const Rect wanted{centre.x - reach, centre.y - reach, centre.x + reach + 1, centre.y + reach + 1};
    const Rect rect{std::max(wanted.left, 0), std::max(wanted.top, 0), std::min(wanted.right, capture.width()),
                    std::min(wanted.bottom, capture.height())};
    if (rect.width() <= 0 || rect.height() <= 0)
        return std::nullopt;
    Result<Bitmap> pixels = Bitmap::create(rect.width(), rect.height(), PixelFormat::Bits24);
    if (!pixels)
        return std::nullopt;
    pixels->copyRect({0, 0, rect.width(), rect.height()}, capture, rect);
    return CaptureCrop{centre, rect, std::move(pixels).value()};
}

// The distance from the point to the farthest pixel of the test, plus a margin. In a patch 9 wide
// with its point at x = 2, the right side reaches farther: 9 - 1 - 2 = 6.
int cropReach(const CaptureCheck& c)
{
    if (!c.patch)
        return c.step + kCropMargin;
    const PatchFindings& p = *c.patch;
    return std::max({p.point.x, p.point.y, p.width - 1 - p.point.x, p.height - 1 - p.point.y}) + kCropMargin;
}

bool holdsAsExpected(const CaptureCheck& c)
{
    // The matches besides the test's own place. A pixel test that passes at 3 points, its own
    // among them, has 2 apart, so Present holds and Unique does not.
    const std::int64_t apart = c.patch ? c.patch->apart : c.count - (c.atPlace ? 1 : 0);
    switch (c.expectation) {
    case Expectation::Unique:
        return c.atPlace && apart == 0;
    case Expectation::Present:
        return c.atPlace;
    case Expectation::Absent:
        return c.count == 0;
    }
    return false;
}

void cutCrops(CaptureCheck& c, const Bitmap& capture, const TestMatches& matches)
{
    const int reach = cropReach(c);
    c.aroundPlace = cropAround(capture, c.place, reach);
    // One more than is kept, since the test's own place may be among them and is passed over; when
    // it is not, the size check ends the collecting at three.
    for (const Point p : matches.firstPoints(kOtherCrops + 1)) {
        if (p == c.place || c.aroundOthers.size() == kOtherCrops)
            continue;
        if (std::optional<CaptureCrop> crop = cropAround(capture, p, reach))
            c.aroundOthers.push_back(std::move(*crop));
    }
}

const char* expectationName(Expectation expectation)
{
    switch (expectation) {
    case Expectation::Unique:
        return "unique";
    case Expectation::Present:
        return "present";
    case Expectation::Absent:
        return "absent";
    }
    return "unique";
}

// Compares with expectationName() itself, so that the two directions cannot drift apart; upper and
// lower case count as different.
std::optional<Expectation> expectationOfName(std::string_view name)
{
    for (Expectation e : {Expectation::Unique, Expectation::Present, Expectation::Absent})
        if (name == expectationName(e))
            return e;
    return std::nullopt;
}

CaptureList capturesOf(const std::vector<std::string>& paths)
{
    CaptureList list;
    for (const std::string& path : paths) {
        std::error_code error;
        // Whatever is not a folder goes in as it is, even a path that does not exist; that comes
        // to light when readCapture() tries it.
        if (!std::filesystem::is_directory(path, error)) {
            list.files.push_back(path);
            continue;
        }
        std::vector<std::string> found;
        // Takes the folder's own entries, not those of folders inside it. A failed step ends the
        // loop, and the files found until then still join the list beside the error.
        for (std::filesystem::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
            if (isPicture(it->path()) && it->is_regular_file())
                found.push_back(it->path().string());
        if (error)
            list.errors.push_back(formatMessage(kCannotReadFolder, path));
        else if (found.empty())
            list.errors.push_back(formatMessage(kNoPicturesInFolder, path));
        // Directory order is unspecified, so sorting makes the list repeatable; the folders
        // themselves keep the order of paths.
        std::sort(found.begin(), found.end());
        list.files.insert(list.files.end(), found.begin(), found.end());
    }
    return list;
}

Result<Bitmap> readCapture(const std::string& fileName)
{
    // An extension of no known kind goes on to the reader; only a known kind other than these two
    // is refused by name.
    const std::optional<PictureFileKind> kind = pictureKindOf(pictureExtension(fileName));
    if (kind && *kind != PictureFileKind::Bitmap && *kind != PictureFileKind::Png)
        return makeError(formatMessage(kCaptureNotPixels, fileName));
    Result<LoadedPicture> loaded = readPictureFile(fileName);
    if (!loaded) {
        // The readers' own messages do not all name the file.
        const std::string& message = loaded.error().message;
        if (message.find(fileName) != std::string::npos)
            return loaded.error();
        return makeError(fileName + ": " + message, loaded.error().kind);
    }
    return std::get<Bitmap>(std::move(*loaded));
}

namespace {

void checkPixelTest(CaptureCheck& c, const PixelTest& test, const Bitmap& capture, const CheckOptions& options)
{
    const PointPattern& pattern = test.pattern;
    c.form = test.form;
    c.step = pattern.step;
    c.tolerance = pattern.tolerance;
    const Point onScreen = screenPoint(test);
    // A place at (1930, 40) on the screen, in a capture whose origin is (1920, 0), becomes (10,
    // 40) here.
    c.place = {onScreen.x - options.captureOrigin.x, onScreen.y - options.captureOrigin.y};
    c.placeInside = capture.contains(c.place.x, c.place.y);

    const TestMatches matches = checkTest(capture, pattern, test.form);
    c.count = matches.count();
    c.atPlace = c.placeInside && matches.passes(c.place);
    c.firstPlaces = matches.firstPoints(options.placesListed);

    // Entry 0 is the centre and entries 1 to 8 are the neighbours, in the order of
    // stepNeighbours(). The largest difference below covers all nine, whatever the form.
    c.expected[0] = pattern.centre;
    c.found[0] = capture.pixel(c.place.x, c.place.y);
    const std::array<Point, 8> probes = stepNeighbours(c.place, pattern.step);
    for (std::size_t i = 0; i < 8; ++i) {
        c.expected[i + 1] = pattern.neighbours[i];
        c.found[i + 1] = capture.pixel(probes[i].x, probes[i].y);
    }
    c.largestDifference = 0;
    for (std::size_t i = 0; i < 9; ++i)
        c.largestDifference = std::max(c.largestDifference, channelDistance(c.expected[i], c.found[i]));

    c.holds = holdsAsExpected(c);
    if (options.keepCrops)
        cutCrops(c, capture, matches);
}

} // namespace

CaptureCheck checkCapture(const NamedTest& named, const Bitmap& capture, const std::string& captureName,
                          const CheckOptions& options)
{
    CaptureCheck c;
    c.test = named.name;
    c.capture = captureName;
    c.expectation = options.expectation;
    c.captureWidth = capture.width();
    c.captureHeight = capture.height();
    if (const PixelTest* pixel = std::get_if<PixelTest>(&named.test))
        checkPixelTest(c, *pixel, capture, options);
    else
        checkPatchTest(c, std::get<PatchTest>(named.test), capture, options);
    return c;
}

std::vector<CaptureCheck> checkCaptures(const std::vector<NamedTest>& tests, const std::vector<std::string>& captures,
                                        const CheckOptions& options)
{
    // One row per test: with 3 captures, test 1 on capture 2 is entry 1 * 3 + 2 = 5. The vector
    // keeps its size while the threads run, and the counter hands out each capture once, so no two
    // threads write the same entry and no lock is needed.
    std::vector<CaptureCheck> checks(tests.size() * captures.size());
    if (checks.empty())
        return checks;
    // The largest files first, so that no thread is left with a large one at the end.
    std::vector<std::size_t> order(captures.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<std::uintmax_t> sizes(captures.size());
    for (std::size_t i = 0; i < captures.size(); ++i) {
        std::error_code ignored;
        sizes[i] = std::filesystem::file_size(captures[i], ignored);
        // On failure file_size() gives the largest possible value, which would sort the file to
        // the front.
        if (ignored)
            sizes[i] = 0;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });

    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t n = next++; n < order.size(); n = next++) {
            const std::size_t c = order[n];
            // Lives for one round of the loop, so a thread holds one capture's pixels at a time.
            const Result<Bitmap> capture = readCapture(captures[c]);
            for (std::size_t t = 0; t < tests.size(); ++t) {
                CaptureCheck& check = checks[t * captures.size() + c];
                if (capture) {
                    check = checkCapture(tests[t], *capture, captures[c], options);
                } else {
                    // An unreadable capture still fills its entry for every test, with the message
                    // in error, and the other captures go on.
                    check.test = tests[t].name;
                    check.capture = captures[c];
                    check.expectation = options.expectation;
                    check.error = capture.error().message;
                }
            }
        }
    };
    // This thread works too, beside threads - 1 helpers, and no thread is left idle.
    const std::size_t threads = std::min<std::size_t>(std::max(options.threads, 1u), captures.size());
    std::vector<std::thread> helpers;
    // With options.threads at 0 or 1, or with a single capture, no helper starts and this thread
    // does all the work.
    for (std::size_t i = 1; i < threads; ++i)
        helpers.emplace_back(work);
    work();
    // The helpers use this function's locals by reference, so they must end before it returns.
    for (std::thread& helper : helpers)
        helper.join();
    return checks;
}

} // namespace hexopal
