#pragma once
// Finding a patch in a picture pixel for pixel (exactly or within a tolerance per
// channel), and the smallest patch around a point that is found only at its place.
//
// The search looks for one pixel of the patch (its anchor, a colour that is rare in the
// patch) along each row with vector compares, and compares the whole patch only where
// the anchor is found.

#include <cstdint>
#include <optional>

#include "check/match_set.h"
#include "patch/patch.h"

namespace hexopal {

// Every place where the patch matches, exactly at tolerance 0, each named by the point
// of the pick there.
TestMatches findPatch(const Bitmap& picture, const Patch& patch, int tolerance);

// Whether the patch matches at some place other than `at` (a pick point); stops at the
// first one found.
std::optional<Point> patchElsewhere(const Bitmap& picture, const Patch& patch, int tolerance, Point at);

// The rule itself, one compare per pixel of every place: the reference that findPatch
// is tested against.
TestMatches findPatchByPixelReads(const Bitmap& picture, const Patch& patch, int tolerance);

// The smallest patch around the point (odd sizes from 3 x 3 up to 65 x 65, clipped at
// the edges) that matches at its place and nowhere else; none when even the largest
// matches elsewhere too.
std::optional<Patch> smallestUniquePatch(const Bitmap& picture, Point point, int tolerance);

} // namespace hexopal
