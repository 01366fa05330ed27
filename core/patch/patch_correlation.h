#pragma once
// Normalised correlation of a patch over a picture, as OpenCV's
// matchTemplate(TM_CCOEFF_NORMED) computes it on the three colour channels (what
// pyautogui's confidence and SikuliX's similarity use), and the smallest patch around a
// point whose score at its place stands clear of the best score elsewhere.
//
// Correlation ignores brightness and contrast: a patch with no variance in a channel
// scores the same everywhere and is flagged as unfit rather than scored.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/result.h"
#include "check/match_set.h"
#include "patch/patch.h"

namespace hexopal {

// Whether this build has the correlation (it needs OpenCV's image processing).
bool correlationAvailable();

// The score of every place where the patch lies wholly in the picture: (picture width -
// patch width + 1) x (picture height - patch height + 1) scores, row by row, indexed by
// the patch's top-left pixel.
// An allocator that leaves new elements unset: the scores are written whole, so setting
// the eight megabytes of a screen's scores to zero first would be a pass for nothing.
template <typename T> struct UnsetAllocator : std::allocator<T> {
    template <typename U> struct rebind {
        using other = UnsetAllocator<U>;
    };
    UnsetAllocator() = default;
    template <typename U> UnsetAllocator(const UnsetAllocator<U>&) { }
    template <typename U> void construct(U* p) { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

struct ScoreMap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<float, UnsetAllocator<float>> scores;
    float at(std::int32_t x, std::int32_t y) const { return scores[static_cast<std::size_t>(y) * width + x]; }
};

// A patch with no variance in red, green or blue.
bool isFlat(const Patch& patch);

// The scores; an error when this build has no correlation.
Result<ScoreMap> correlationScores(const Bitmap& picture, const Patch& patch);

// Every place whose score is above the confidence, each named by the point of the pick.
Result<TestMatches> findCorrelated(const Bitmap& picture, const Patch& patch, double confidence);
// The same from scores made already, of a picture of the given size.
TestMatches placesAbove(const ScoreMap& scores, const Patch& patch, std::int32_t width, std::int32_t height,
                        double confidence);

// Two places of a patch count as one where they overlap by more than half its area.
bool overlapsByMoreThanHalf(const Patch& patch, Point a, Point b);

// The best score at a place that does not overlap the own place (a patch's top-left
// pixel) by more than half, with that place named by the point of the pick; none when
// every place overlaps it.
struct BestApart {
    float score = -1.0f;
    Point place;
};
std::optional<BestApart> bestApartFrom(const ScoreMap& scores, const Patch& patch, Point ownCorner);

// How far the best match elsewhere must lie below the match at the place for a patch to
// stand clear; the recommended confidence lies half way between the two.
inline constexpr double kSmallestCorrelationMargin = 0.05;

struct CorrelationFit {
    Patch patch;
    bool flat = false; // no variance in a channel: not scored
    double scoreAtPlace = 0.0;
    double bestElsewhere = -1.0; // -1 when no other place lies apart from the place
    Point bestElsewherePlace; // as a pick point
    double margin = 0.0; // scoreAtPlace - bestElsewhere
    double confidence = 0.0; // recommended: half way, rounded down to 0.001
    bool standsClear() const { return !flat && margin >= kSmallestCorrelationMargin; }
};

// The fit of the patch of one size around the point.
Result<CorrelationFit> correlationFit(const Bitmap& picture, Point point, int size);

// The smallest patch around the point that stands clear, from 3 x 3 up to 65 x 65; when
// none does, the fit of the largest. Each size tried costs a correlation over the whole
// picture, so the sizes are halved rather than walked, taking a patch that stands clear
// to hold its larger ones clear too: at most six sizes are tried.
struct CorrelationSearch {
    std::optional<CorrelationFit> clear;
    std::optional<CorrelationFit> best;
};
Result<CorrelationSearch> smallestClearPatch(const Bitmap& picture, Point point);

} // namespace hexopal
