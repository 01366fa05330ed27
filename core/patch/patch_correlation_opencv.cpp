// The correlation through OpenCV's matchTemplate: the very function that pyautogui's
// confidence and the user's own OpenCV scripts call, so the scores are theirs.
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <thread>
#include <vector>

#include "patch/patch_correlation.h"

namespace hexopal {

namespace {
// Bands of fewer rows would spend more on starting a thread than they save.
constexpr int kSmallestBand = 128;
} // namespace

bool correlationAvailable() { return true; }

Result<ScoreMap> correlationScores(const Bitmap& picture, const Patch& patch)
{
    ScoreMap map;
    if (patch.empty() || patch.width > picture.width() || patch.height > picture.height())
        return map;
    // Blue, green, red bytes, as OpenCV keeps colour pictures; the sum over the three
    // channels is the same in any order.
    Bitmap copy;
    const Bitmap* rows = &picture;
    if (picture.format() != PixelFormat::Bits24) {
        auto made = Bitmap::create(picture.width(), picture.height(), PixelFormat::Bits24);
        if (!made)
            return made.error();
        copy = std::move(made.value());
        const Rect all{0, 0, picture.width(), picture.height()};
        copy.copyRect(all, picture, all);
        rows = &copy;
    }
    const cv::Mat image(rows->height(), rows->width(), CV_8UC3, const_cast<std::uint8_t*>(rows->rowData(0)),
                        rows->stride());
    cv::Mat templ(patch.height, patch.width, CV_8UC3);
    for (std::int32_t y = 0; y < patch.height; ++y) {
        auto* out = templ.ptr<std::uint8_t>(y);
        for (std::int32_t x = 0; x < patch.width; ++x, out += 3) {
            const TColor c = patch.at(x, y);
            out[0] = blueOf(c);
            out[1] = greenOf(c);
            out[2] = redOf(c);
        }
    }
    map.width = picture.width() - patch.width + 1;
    map.height = picture.height() - patch.height + 1;
    map.scores.resize(static_cast<std::size_t>(map.width) * map.height);
    // matchTemplate runs on one processor: the map is cut into bands of rows, one for
    // each processor, each band matched against the rows of the picture it covers. It
    // writes into the map's own storage, since the size and type it makes are the band's.
    const cv::Mat scores(map.height, map.width, CV_32F, map.scores.data());
    const int bands = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                                 std::max(1, map.height / kSmallestBand));
    const auto matchBand = [&](int band) {
        const int top = map.height * band / bands;
        const int bottom = map.height * (band + 1) / bands;
        cv::Mat out = scores.rowRange(top, bottom);
        cv::matchTemplate(image.rowRange(top, bottom + patch.height - 1), templ, out, cv::TM_CCOEFF_NORMED);
        if (out.data != scores.ptr(top))
            out.copyTo(scores.rowRange(top, bottom));
    };
    std::vector<std::jthread> others;
    for (int band = 1; band < bands; ++band)
        others.emplace_back(matchBand, band);
    matchBand(0);
    return map;
}

} // namespace hexopal
