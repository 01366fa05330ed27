#include "report/patch_check.h"

#include <algorithm>

#include "base/error_text.h"
#include "base/messages.h"
#include "check/point_pattern.h"
#include "image/bitmap_reader.h"
#include "patch/patch_correlation.h"
#include "patch/patch_search.h"

namespace hexopal {

namespace {

Bitmap pictureOf(const Patch& patch)
{
    Result<Bitmap> made = Bitmap::create(patch.width, patch.height, PixelFormat::Bits24);
    if (!made)
        return {};
    for (std::int32_t y = 0; y < patch.height; ++y)
        for (std::int32_t x = 0; x < patch.width; ++x)
            made->setPixel(x, y, patch.at(x, y));
    return std::move(made).value();
}

// The patch's pixels against the capture's where the patch lies with its pick at the
// place: how many differ, and by how much at most.
void compareAtPlace(CaptureCheck& c, const Patch& patch, const Bitmap& capture)
{
    const Point corner = patchCorner(patch, c.place);
    withPixelReader(capture, [&](const auto& reader) {
        for (std::int32_t y = 0; y < patch.height; ++y)
            for (std::int32_t x = 0; x < patch.width; ++x) {
                const int distance = channelDistance(patch.at(x, y), reader.pixel(corner.x + x, corner.y + y));
                c.patch->differingPixels += distance > 0;
                c.largestDifference = std::max(c.largestDifference, distance);
            }
    });
}

// The places where the patch passes that lie apart from the place.
std::int64_t placesApart(const TestMatches& matches, const PatchTest& test, Point place, bool atPlace)
{
    if (test.match != PatchMatch::Correlation)
        return matches.count() - (atPlace ? 1 : 0);
    // Only the places near the place can overlap it: count those, the rest lie apart.
    const Patch& patch = test.patch;
    std::int64_t near = 0;
    for (std::int32_t y = std::max(place.y - patch.height, 0); y <= place.y + patch.height && y < matches.height(); ++y)
        for (std::int32_t x = std::max(place.x - patch.width, 0); x <= place.x + patch.width && x < matches.width();
             ++x)
            near += matches.passes({x, y}) && overlapsByMoreThanHalf(patch, {x, y}, place);
    return matches.count() - near;
}

// The score at the place and the best at a place apart from it.
void scoreCorrelation(PatchFindings& findings, const ScoreMap& scores, const Patch& patch, Point place,
                      bool placeInside)
{
    const Point own = patchCorner(patch, place);
    if (placeInside)
        findings.scoreAtPlace = scores.at(own.x, own.y);
    if (const auto best = bestApartFrom(scores, patch, own)) {
        findings.bestElsewhere = best->score;
        findings.bestElsewherePlace = best->place;
    }
}

} // namespace

void checkPatchTest(CaptureCheck& c, const PatchTest& test, const Bitmap& capture, const CheckOptions& options)
{
    const Patch& patch = test.patch;
    PatchFindings& findings = c.patch.emplace();
    findings.match = test.match;
    findings.width = patch.width;
    findings.height = patch.height;
    findings.point = patch.point;
    findings.tolerance = test.tolerance;
    findings.confidence = test.confidence;
    const Point onScreen = screenPoint(test);
    c.place = {onScreen.x - options.captureOrigin.x, onScreen.y - options.captureOrigin.y};
    const Point corner = patchCorner(patch, c.place);
    c.placeInside = capture.contains(corner.x, corner.y)
        && capture.contains(corner.x + patch.width - 1, corner.y + patch.height - 1);

    TestMatches matches;
    if (test.match == PatchMatch::Correlation) {
        const auto cannot = [&](const std::string& cause) {
            c.error = formatMessage(kCannotCheckPatch, c.test) + ". " + cause;
        };
        if (!correlationAvailable())
            return cannot(kNoCorrelation);
        if (isFlat(patch))
            return cannot(kFlatPatch);
        const Result<ScoreMap> scores = correlationScores(capture, patch);
        if (!scores)
            return cannot(scores.error().message);
        matches = placesAbove(*scores, patch, capture.width(), capture.height(), test.confidence);
        scoreCorrelation(findings, *scores, patch, c.place, c.placeInside);
    } else {
        matches = findPatch(capture, patch, test.match == PatchMatch::Tolerant ? test.tolerance : 0);
    }
    c.count = matches.count();
    c.atPlace = c.placeInside && matches.passes(c.place);
    c.firstPlaces = matches.firstPoints(options.placesListed);
    findings.apart = placesApart(matches, test, c.place, c.atPlace);
    if (c.placeInside)
        compareAtPlace(c, patch, capture);
    c.holds = holdsAsExpected(c);
    if (options.keepCrops) {
        findings.pixels = pictureOf(patch);
        cutCrops(c, capture, matches);
    }
}

} // namespace hexopal
