/*
 * Works from a map of correlation scores to three answers: which places score above a confidence,
 * how far a patch's own place outscores the best place apart from it, and which size around a
 * point is the smallest to stand clear. Score maps are indexed by a patch's top-left pixel while
 * results are named by the picked point, so patch.point is added on the way out.
 * smallestClearPatch judges each size it tries through fitOf, which cuts the patch, turns away
 * flat ones and compares the scores.
 */
#include "patch/patch_correlation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace hexopal {

bool isFlat(const Patch& patch)
{
    if (patch.pixels.empty())
        return true;
    const TColor first = patch.pixels.front();
    // One constant channel is enough: a patch whose red and green vary while its blue is 0
    // throughout is flat.
    const auto sameIn = [&](auto channel) {
        return std::all_of(patch.pixels.begin(), patch.pixels.end(),
                           [&](TColor c) { return channel(c) == channel(first); });
    };
    return sameIn(redOf) || sameIn(greenOf) || sameIn(blueOf);
}

bool overlapsByMoreThanHalf(const Patch& patch, Point a, Point b)
{
    const std::int64_t across = patch.width - std::abs(a.x - b.x);
    const std::int64_t down = patch.height - std::abs(a.y - b.y);
    // Both sides must be positive by themselves, since two negative ones would multiply to a
    // positive area. For a 5x5 patch, a shift of 2 across leaves 3 x 5, and 30 > 25 overlaps; a
    // shift of 3 leaves 2 x 5, and 20 does not.
    return across > 0 && down > 0 && 2 * across * down > std::int64_t{patch.width} * patch.height;
}

TestMatches placesAbove(const ScoreMap& scores, const Patch& patch, std::int32_t width, std::int32_t height,
                        double confidence)
{
    TestMatches matches(width, height);
    for (std::int32_t y = 0; y < scores.height; ++y) {
        auto row = matches.row(y + patch.point.y);
        for (std::int32_t x = 0; x < scores.width; ++x)
            if (scores.at(x, y) > confidence) {
                // 64 pixels to a word: px 70 sets bit 6 of word 1.
                const std::int32_t px = x + patch.point.x;
                row[px / 64] |= std::uint64_t{1} << (px % 64);
            }
    }
    matches.recount();
    return matches;
}

Result<TestMatches> findCorrelated(const Bitmap& picture, const Patch& patch, double confidence)
{
    auto scores = correlationScores(picture, patch);
    if (!scores)
        return scores.error();
    return placesAbove(*scores, patch, picture.width(), picture.height(), confidence);
}

std::optional<BestApart> bestApartFrom(const ScoreMap& scores, const Patch& patch, Point ownCorner)
{
    std::optional<BestApart> best;
    for (std::int32_t y = 0; y < scores.height; ++y)
        for (std::int32_t x = 0; x < scores.width; ++x) {
            const float score = scores.at(x, y);
            // The strict comparison keeps the first of equal scores, in row order.
            if ((!best || score > best->score) && !overlapsByMoreThanHalf(patch, {x, y}, ownCorner))
                best = BestApart{score, {x + patch.point.x, y + patch.point.y}};
        }
    return best;
}

namespace {

Result<CorrelationFit> fitOf(const Bitmap& picture, Point point, const Rect& rect)
{
    CorrelationFit fit;
    fit.patch = cutPatch(picture, rect, point);
    if (isFlat(fit.patch)) {
        fit.flat = true;
        return fit;
    }
    auto scores = correlationScores(picture, fit.patch);
    if (!scores)
        return scores.error();
    const Point own = patchCorner(fit.patch, point);
    fit.scoreAtPlace = scores->at(own.x, own.y);
    const auto best = bestApartFrom(*scores, fit.patch, own);
    fit.bestElsewhere = best ? best->score : -1.0;
    fit.bestElsewherePlace = best ? best->place : point;
    fit.margin = fit.scoreAtPlace - fit.bestElsewhere;
    // Scores of 1.0 and 0.875 have their middle at 0.9375, which is floored to 0.937.
    fit.confidence = std::floor((fit.scoreAtPlace + fit.bestElsewhere) / 2 * 1000) / 1000;
    return fit;
}

} // namespace

Result<CorrelationFit> correlationFit(const Bitmap& picture, Point point, int size)
{
    return fitOf(picture, point, patchRect(picture, point, size));
}

Result<CorrelationSearch> smallestClearPatch(const Bitmap& picture, Point point)
{
    CorrelationSearch search;
    if (!picture.contains(point.x, point.y))
        return search;
    const std::vector<Rect> rects = patchRects(picture, point);
    // Each size costs a correlation over the whole picture, so the range is halved
    // rather than walked: a larger patch holds more of what sets its place apart.
    std::vector<std::optional<CorrelationFit>> fits(rects.size());
    std::optional<Error> failed;
    // False means either not clear or failed, so callers look at `failed` to tell the two apart.
    const auto clearAt = [&](std::size_t i) {
        auto fit = fitOf(picture, point, rects[i]);
        if (!fit) {
            failed = fit.error();
            return false;
        }
        fits[i] = std::move(*fit);
        return fits[i]->standsClear();
    };
    std::size_t low = 0;
    std::size_t high = rects.size() - 1;
    if (!clearAt(high)) {
        if (failed)
            return *failed;
        search.best = fits[high];
        return search;
    }
    // fits[high] is filled and clear throughout, and middle stays below high, so no size is scored
    // twice.
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (clearAt(middle))
            high = middle;
        else if (failed)
            return *failed;
        else
            low = middle + 1;
    }
    search.clear = fits[high];
    search.best = fits[high];
    return search;
}

} // namespace hexopal
