#include "testfile/patch_test_file.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "check/fragments.h"
#include "testfile/json_fields.h"

namespace hexopal {

namespace {

constexpr std::array<PatchMatch, 3> kMatches{PatchMatch::Exact, PatchMatch::Tolerant, PatchMatch::Correlation};

// Six hex digits for each pixel of the row.
Result<std::vector<TColor>> rowOf(const FieldReader& patch, const Json& value, std::size_t index, std::int32_t width)
{
    const std::string name = "rows[" + std::to_string(index) + "]";
    if (!value.is_string())
        return patch.fieldError(fillMessage("the field \"%s\" must be text", {patch.path(name)}));
    const std::string& text = value.get_ref<const std::string&>();
    const std::size_t digits = 6 * static_cast<std::size_t>(width);
    if (text.size() != digits)
        return patch.fieldError(fillMessage(
            "the field \"%s\" holds %s characters, not %s (%s pixels of RRGGBB)",
            {patch.path(name), std::to_string(text.size()), std::to_string(digits), std::to_string(width)}));
    std::vector<TColor> row(static_cast<std::size_t>(width));
    for (std::size_t x = 0; x < row.size(); ++x) {
        std::array<int, 6> d{};
        for (std::size_t i = 0; i < d.size(); ++i)
            if ((d[i] = hexDigit(text[6 * x + i])) < 0)
                return patch.fieldError(fillMessage("the field \"%s\" has a character that is not a hex digit at %s",
                                                    {patch.path(name), std::to_string(6 * x + i + 1)}));
        row[x] = makeTColor(static_cast<std::uint8_t>(d[0] * 16 + d[1]), static_cast<std::uint8_t>(d[2] * 16 + d[3]),
                            static_cast<std::uint8_t>(d[4] * 16 + d[5]));
    }
    return row;
}

Result<Patch> patchOf(const FieldReader& patch)
{
    Patch p;
    const Result<std::int64_t> width = patch.integer("width", 1, kLargestPatchSize);
    const Result<std::int64_t> height = width ? patch.integer("height", 1, kLargestPatchSize) : width;
    if (!height)
        return height.error();
    p.width = static_cast<std::int32_t>(*width);
    p.height = static_cast<std::int32_t>(*height);

    const Result<const Json*> point = patch.object("point");
    if (!point)
        return point.error();
    const FieldReader at = patch.inside(**point, patch.path("point."));
    // The picked point lies in the patch.
    const Result<std::int64_t> x = at.integer("x", 0, p.width - 1);
    const Result<std::int64_t> y = x ? at.integer("y", 0, p.height - 1) : x;
    if (!y)
        return y.error();
    p.point = {static_cast<std::int32_t>(*x), static_cast<std::int32_t>(*y)};

    const Result<const Json*> rows = patch.array("rows");
    if (!rows)
        return rows.error();
    if ((*rows)->size() != static_cast<std::size_t>(p.height))
        return patch.fieldError(
            fillMessage("the field \"%s\" holds %s rows, not %s",
                        {patch.path("rows"), std::to_string((*rows)->size()), std::to_string(p.height)}));
    p.pixels.reserve(static_cast<std::size_t>(p.width) * p.height);
    for (std::size_t r = 0; r < (*rows)->size(); ++r) {
        const Result<std::vector<TColor>> row = rowOf(patch, (**rows)[r], r, p.width);
        if (!row)
            return row.error();
        p.pixels.insert(p.pixels.end(), row->begin(), row->end());
    }
    return p;
}

std::string rowText(const Patch& patch, std::int32_t y)
{
    std::string text(6 * static_cast<std::size_t>(patch.width), '0');
    for (std::int32_t x = 0; x < patch.width; ++x) {
        const TColor c = patch.at(x, y);
        char digits[7];
        std::snprintf(digits, sizeof digits, "%02X%02X%02X", redOf(c), greenOf(c), blueOf(c));
        text.replace(6 * static_cast<std::size_t>(x), 6, digits);
    }
    return text;
}

} // namespace

Result<PatchTest> patchTestOf(const Json& root, std::string_view fileName)
{
    const FieldReader top(root, fileName);
    PatchTest test;

    const Result<std::string> matchName = top.text("match");
    if (!matchName)
        return matchName.error();
    const auto match = std::find_if(kMatches.begin(), kMatches.end(),
                                    [&](PatchMatch m) { return patchMatchName(m) == *matchName; });
    if (match == kMatches.end())
        return top.fieldError(
            fillMessage("the field \"match\" is \"%s\", not \"exact\", \"tolerant\" or \"correlation\"", {*matchName}));
    test.match = *match;
    if (test.match == PatchMatch::Tolerant) {
        const Result<std::int64_t> tolerance = top.integer("tolerance", 0, kLargestTolerance);
        if (!tolerance)
            return tolerance.error();
        test.tolerance = static_cast<int>(*tolerance);
    }
    if (test.match == PatchMatch::Correlation) {
        const FieldReader scored(root, fileName, {}, kTestFilePatch, ErrorKind::TestFilePatch);
        const Result<double> confidence = scored.number("confidence", 0.0, 1.0);
        if (!confidence)
            return confidence.error();
        test.confidence = *confidence;
    }

    const Result<PickPlace> pick = pickPlaceOf(top);
    if (!pick)
        return pick.error();
    test.point = pick->point;
    test.place = pick->place;

    const Result<const Json*> patchObject = top.object("patch");
    if (!patchObject)
        return patchObject.error();
    const FieldReader patch(**patchObject, fileName, "patch.", kTestFilePatch, ErrorKind::TestFilePatch);
    Result<Patch> read = patchOf(patch);
    if (!read)
        return read.error();
    test.patch = std::move(read).value();

    // The patch was cut from the picture around the point.
    const Point corner = patchCorner(test.patch, test.point);
    if (corner.x < 0 || corner.y < 0 || corner.x + test.patch.width > test.place.width
        || corner.y + test.patch.height > test.place.height)
        return patch.fieldError(fillMessage(
            "the %s x %s patch with the point at %s, %s reaches outside the %s x %s picture",
            {std::to_string(test.patch.width), std::to_string(test.patch.height), std::to_string(test.patch.point.x),
             std::to_string(test.patch.point.y), std::to_string(test.place.width), std::to_string(test.place.height)}));
    return test;
}

void addPatchTest(nlohmann::ordered_json& root, const PatchTest& test)
{
    root["match"] = patchMatchName(test.match);
    if (test.match == PatchMatch::Tolerant)
        root["tolerance"] = test.tolerance;
    if (test.match == PatchMatch::Correlation)
        root["confidence"] = test.confidence;
    addPickPlace(root, test.point, test.place);
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (std::int32_t y = 0; y < test.patch.height; ++y)
        rows.push_back(rowText(test.patch, y));
    root["patch"] = {{"width", test.patch.width},
                     {"height", test.patch.height},
                     {"point", {{"x", test.patch.point.x}, {"y", test.patch.point.y}}},
                     {"rows", std::move(rows)}};
}

} // namespace hexopal
