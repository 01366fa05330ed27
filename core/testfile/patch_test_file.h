#pragma once
// A patch test in a test file: how it matches ("exact", "tolerant" with its tolerance,
// or "correlation" with its confidence), the picked point and the picture's place on
// the screen as a pixel test has them, and the patch: its size, the picked point's
// offset in it, and its pixels as one text of "RRGGBB" groups for each row, which a
// person can read and a schema can check (about 26 KB for the largest patch).

#include <nlohmann/json.hpp>
#include <string_view>

#include "base/result.h"
#include "patch/patch.h"

namespace hexopal {

// Reads the fields after "kind"; a damaged patch (a size past 65 or zero, rows of the
// wrong number or length, a digit that is not hex, an offset outside the patch, a patch
// reaching outside the picture) or a confidence outside 0 .. 1 is refused with
// ErrorKind::TestFilePatch.
Result<PatchTest> patchTestOf(const nlohmann::json& root, std::string_view fileName);

// Adds the fields after "kind" in the order a person reads them.
void addPatchTest(nlohmann::ordered_json& root, const PatchTest& test);

} // namespace hexopal
