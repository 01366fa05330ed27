// Patch tests on the shared screenshots of real programs (1920 x 1080 and 3840 x 2160),
// each benchmark named by the picture: the search for a 32 x 32 patch cut from it,
// exactly and within a tolerance of 8; the smallest patch that is found only at its
// place; the correlation scores of the patch, and the smallest patch that stands clear
// under correlation. Beside them, on the same picture, a plain pass over its bytes and
// OpenCV's own matchTemplate with TM_CCOEFF_NORMED (what the user's scripts call) and
// TM_SQDIFF. The patch is a widget's, with 16 colours or more; a uniform picture, where
// every place holds the anchor colour (a flat patch's worst case), is timed too.

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <variant>

#include "formats/picture_files.h"
#include "patch/patch_correlation.h"
#include "patch/patch_search.h"

using namespace hexopal;

namespace {

constexpr int kPatchSize = 32;

struct Scene {
    Bitmap picture;
    Point point; // the pick: a 32 x 32 patch lies around it
    Patch patch;
};

// The picture of a benchmark's name; none when the shared screenshots are absent.
const Scene* sceneOf(const std::string& name)
{
    static std::map<std::string, std::optional<Scene>> scenes;
    auto [it, fresh] = scenes.try_emplace(name);
    if (fresh) {
        Bitmap picture;
        if (name.starts_with("uniform")) {
            picture = Bitmap::create(1920, 1080, PixelFormat::Bits24).value();
            picture.fill({0, 0, 1920, 1080}, makeTColor(0x3C, 0x4B, 0x5E));
        } else {
            const auto file = std::filesystem::path(HEXOPAL_SHARED_DIR) / "screens" / ("desktop-" + name + ".png");
            auto read = readPictureFile(file.string());
            if (!read || !std::holds_alternative<Bitmap>(read.value()))
                return nullptr;
            picture = std::get<Bitmap>(std::move(read.value()));
        }
        // A patch of a widget, as a patch test takes one: the first along the row a
        // quarter down, from a third of the way across, with 16 colours or more. A flat
        // patch, which matches all over a flat area, is the uniform picture's case.
        const auto around = [](Point p) {
            return Rect{p.x - kPatchSize / 2, p.y - kPatchSize / 2, p.x + kPatchSize / 2, p.y + kPatchSize / 2};
        };
        Point point{picture.width() / 3, picture.height() / 4};
        for (Point p = point; p.x + kPatchSize < picture.width(); p.x += 8) {
            const Patch candidate = cutPatch(picture, around(p), p);
            if (std::set<TColor>(candidate.pixels.begin(), candidate.pixels.end()).size() >= 16) {
                point = p;
                break;
            }
        }
        Patch patch = cutPatch(picture, around(point), point);
        it->second = Scene{std::move(picture), point, std::move(patch)};
    }
    return it->second ? &*it->second : nullptr;
}

template <typename Body> void timeOn(benchmark::State& state, const std::string& name, Body&& body)
{
    const Scene* scene = sceneOf(name);
    if (scene == nullptr) {
        state.SkipWithError("the shared screenshots are absent");
        return;
    }
    for (auto _ : state)
        body(*scene);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(scene->picture.bytes().size()));
}

cv::Mat matOf(const Bitmap& picture)
{
    return cv::Mat(picture.height(), picture.width(), CV_8UC3, const_cast<std::uint8_t*>(picture.rowData(0)),
                   picture.stride());
}

void openCv(const Scene& scene, int method)
{
    const cv::Mat image = matOf(scene.picture);
    const Point corner = patchCorner(scene.patch, scene.point);
    const cv::Mat templ = image(cv::Rect(corner.x, corner.y, scene.patch.width, scene.patch.height)).clone();
    cv::Mat result;
    cv::matchTemplate(image, templ, result, method);
    benchmark::DoNotOptimize(result.data);
}

const std::map<std::string, void (*)(const Scene&)> kBenchmarks = {
    {"BM_MemoryPassScreen",
     [](const Scene& scene) {
         const Bitmap& picture = scene.picture;
         const std::size_t rowBytes = 3 * static_cast<std::size_t>(picture.width());
         std::uint64_t sum = 0;
         for (std::int32_t y = 0; y < picture.height(); ++y) {
             const std::uint8_t* row = picture.rowData(y);
             for (std::size_t i = 0; i < rowBytes; ++i)
                 sum += row[i];
         }
         benchmark::DoNotOptimize(sum);
     }},
    {"BM_PatchExact",
     [](const Scene& scene) {
         auto found = findPatch(scene.picture, scene.patch, 0);
         benchmark::DoNotOptimize(found);
     }},
    {"BM_PatchTolerant",
     [](const Scene& scene) {
         auto found = findPatch(scene.picture, scene.patch, 8);
         benchmark::DoNotOptimize(found);
     }},
    {"BM_SmallestUniquePatch",
     [](const Scene& scene) {
         auto patch = smallestUniquePatch(scene.picture, scene.point, 0);
         benchmark::DoNotOptimize(patch);
     }},
    {"BM_PatchCorrelation",
     [](const Scene& scene) {
         auto scores = correlationScores(scene.picture, scene.patch);
         benchmark::DoNotOptimize(scores);
     }},
    {"BM_SmallestClearPatch",
     [](const Scene& scene) {
         auto search = smallestClearPatch(scene.picture, scene.point);
         benchmark::DoNotOptimize(search);
     }},
    {"BM_OpenCvCcoeffNormed", [](const Scene& scene) { openCv(scene, cv::TM_CCOEFF_NORMED); }},
    {"BM_OpenCvSqdiff", [](const Scene& scene) { openCv(scene, cv::TM_SQDIFF); }},
};

// Registered by hand so that each benchmark is named by its picture.
const bool registered = [] {
    for (const char* name : {"1920x1080", "3840x2160", "uniform1920x1080"})
        for (const auto& [benchmark, body] : kBenchmarks) {
            const std::string picture = name;
            auto timed = body;
            benchmark::RegisterBenchmark((benchmark + "/" + picture).c_str(),
                                         [picture, timed](benchmark::State& state) { timeOn(state, picture, timed); })
                ->Unit(benchmark::kMillisecond);
        }
    return true;
}();

} // namespace
