#pragma once
// The patches of patch tests as PNG files: the name that each code form gives its patch,
// and the files that Save patch... writes into the folder the user chooses.
//
// A name tells the kind of match and the picked point on the screen,
// "patch-exact-1510-920.png": plain lower-case ASCII that every file system, shell and
// string literal takes as it is; the kind, since the correlation patch may be larger
// than the exact one and the tolerant one differs from both; the point, so that the
// patches of several tests saved into one folder (one script that tests several places)
// keep apart, while saving the same test again replaces its own file.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "image/bitmap.h"
#include "patch/patch.h"

namespace hexopal {

// The PNG file of the test's patch, without a folder: "patch-<kind>-<x>-<y>.png" at the
// picked point on the screen (the point plus the picture's origin).
std::string patchFileName(const PatchTest& test);

// The patch as a 24-bit picture of its pixels.
Bitmap patchPicture(const Patch& patch);

// The patch as the bytes of a PNG file of 8-bit RGB; fails in a build without a PNG
// encoder.
Result<std::vector<std::uint8_t>> encodePatchPng(const Patch& patch);

// Writes the patch as a PNG file; an old file of that name is replaced only once the new
// one is written whole.
Status writePatchPng(const std::string& fileName, const Patch& patch);

// Writes the patch of each test into the folder under the name its forms use, each file
// replaced only once written whole, and gives the files written. Every patch is encoded
// before any file is touched, so a patch that cannot be encoded writes nothing. An error
// names the file and the cause; the files written before it stay.
Result<std::vector<std::string>> savePatches(const std::string& folder, std::span<const PatchTest> tests);

} // namespace hexopal
