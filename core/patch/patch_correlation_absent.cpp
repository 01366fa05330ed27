// The correlation in a build without OpenCV (the Windows cross build): every request is
// an error that says so.
#include "base/messages.h"
#include "patch/patch_correlation.h"

namespace hexopal {

bool correlationAvailable() { return false; }

Result<ScoreMap> correlationScores(const Bitmap&, const Patch&) { return makeError(kNoCorrelation); }

} // namespace hexopal
