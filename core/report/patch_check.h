#pragma once
// A patch test checked against one capture: its places found as the window finds them
// (findPatch for exact and tolerant matches, findCorrelated for correlation), each
// named by the pick point there. A correlation test is unique where every other place
// above its confidence overlaps the place by more than half, since correlation also
// scores the patch high one pixel beside its place.

#include "image/bitmap.h"
#include "patch/patch.h"
#include "report/capture_check.h"

namespace hexopal {

// Fills the check's places and findings; a correlation test in a build without
// correlation, or with a flat patch, is an error check that says why.
void checkPatchTest(CaptureCheck& check, const PatchTest& test, const Bitmap& capture, const CheckOptions& options);

} // namespace hexopal
