/*
 * Names the PNG file of a test's patch, builds the patch as a picture, encodes it and writes it.
 * savePatches makes two passes over the tests, holding every encoded file in memory before the
 * first write.
 */
#include "patch/patch_files.h"

#include <filesystem>

#include "base/decimal.h"
#include "base/error_text.h"
#include "base/messages.h"
#include "formats/png_codec.h"
#include "formats/whole_file.h"

namespace hexopal {

namespace {

// The error of one file: which patch, then why.
Error notSaved(const std::string& name, const Error& cause)
{
    return makeError(formatMessage(kPatchNotSaved, name) + ": " + cause.message);
}

} // namespace

std::string patchFileName(const PatchTest& test)
{
    // A point of (10, 20) in a picture whose origin is (1500, 900) is named 1510-920.
    const Point at{test.point.x + test.place.origin.x, test.point.y + test.place.origin.y};
    return "patch-" + std::string(patchMatchName(test.match)) + "-" + decimal(at.x) + "-" + decimal(at.y) + ".png";
}

Bitmap patchPicture(const Patch& patch)
{
    Result<Bitmap> made = Bitmap::create(patch.width, patch.height, PixelFormat::Bits24);
    if (!made)
        return Bitmap{};
    Bitmap picture = std::move(made).value();
    for (std::int32_t y = 0; y < patch.height; ++y)
        for (std::int32_t x = 0; x < patch.width; ++x)
            picture.setPixel(x, y, patch.at(x, y));
    return picture;
}

Result<std::vector<std::uint8_t>> encodePatchPng(const Patch& patch)
{
    const Bitmap picture = patchPicture(patch);
    // patchPicture reports a failed Bitmap::create only by giving an empty picture, so an empty
    // picture from a patch that has pixels is turned into an error here.
    if (picture.empty() && !patch.empty())
        return makeError(kOutOfMemory);
    return encodePng(picture);
}

Status writePatchPng(const std::string& fileName, const Patch& patch)
{
    Result<std::vector<std::uint8_t>> bytes = encodePatchPng(patch);
    if (!bytes)
        return bytes.error();
    return replaceFile(fileName, *bytes);
}

Result<std::vector<std::string>> savePatches(const std::string& folder, std::span<const PatchTest> tests)
{
    struct Encoded {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Encoded> files;
    for (const PatchTest& test : tests) {
        const std::string name = patchFileName(test);
        Result<std::vector<std::uint8_t>> bytes = encodePatchPng(test.patch);
        if (!bytes)
            return notSaved(name, bytes.error());
        files.push_back({name, std::move(bytes).value()});
    }
    std::vector<std::string> written;
    // Two tests with the same kind of match and the same screen point share a name: the later one
    // replaces the earlier file, and the path is listed twice.
    for (const Encoded& file : files) {
        const std::string path = (std::filesystem::path(folder) / file.name).string();
        // The first failure ends the pass, and the error is returned in place of the list of files
        // already written.
        if (Status saved = replaceFile(path, file.bytes); !saved)
            return notSaved(file.name, saved.error());
        written.push_back(path);
    }
    return written;
}

} // namespace hexopal
