#include "testfile/test_file.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "base/messages.h"
#include "formats/whole_file.h"
#include "testfile/json_fields.h"
#include "testfile/patch_test_file.h"

namespace hexopal {

namespace {

struct FormName {
    TestForm form;
    std::string_view name;
};

constexpr std::array<FormName, 3> kFormNames{{
    {TestForm::PointOnly, "point-only"},
    {TestForm::CopiedIf, "copied-if"},
    {TestForm::Strict, "strict"},
}};

std::string colourText(TColor colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", redOf(colour), greenOf(colour), blueOf(colour));
    return text;
}

nlohmann::ordered_json colourJson(TColor colour)
{
    if (colour < 0 || colour > 0xFFFFFF)
        return nullptr;
    return colourText(colour);
}

std::optional<TColor> colourOfText(std::string_view text)
{
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    std::array<int, 6> digits{};
    for (std::size_t i = 0; i < digits.size(); ++i)
        if ((digits[i] = hexDigit(text[i + 1])) < 0)
            return std::nullopt;
    return makeTColor(static_cast<std::uint8_t>(digits[0] * 16 + digits[1]),
                      static_cast<std::uint8_t>(digits[2] * 16 + digits[3]),
                      static_cast<std::uint8_t>(digits[4] * 16 + digits[5]));
}

// A colour, or kNoColour for null where a point may lie outside the picture.
Result<TColor> colourOf(const FieldReader& reader, const Json& value, const std::string& name, bool mayBeOutside)
{
    if (value.is_null() && mayBeOutside)
        return kNoColour;
    if (value.is_string())
        if (const std::optional<TColor> colour = colourOfText(value.get<std::string>()))
            return *colour;
    return reader.fieldError(fillMessage(mayBeOutside ? "the field \"%s\" must be a colour \"#RRGGBB\" or null"
                                                      : "the field \"%s\" must be a colour \"#RRGGBB\"",
                                         {reader.path(name)}));
}

// The parser's cause with its line and column, without the bytes it last read, which
// may be anything.
std::string parserCause(const Json::exception& e)
{
    std::string_view what = e.what();
    if (const auto bracket = what.find("] "); bracket != std::string_view::npos)
        what.remove_prefix(bracket + 2);
    if (const auto lastRead = what.find("; last read"); lastRead != std::string_view::npos)
        what = what.substr(0, lastRead);
    return std::string(what);
}

// Line and column, from 1, of the byte after the last one.
std::pair<std::size_t, std::size_t> endPosition(std::span<const std::uint8_t> bytes)
{
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::uint8_t b : bytes) {
        if (b == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

nlohmann::ordered_json testFileHeader(std::string_view kind)
{
    nlohmann::ordered_json root;
    root["format"] = kTestFileFormat;
    root["version"] = kTestFileFormatVersion;
    root["kind"] = kind;
    return root;
}

Result<PixelTest> pixelTestOf(const Json& root, std::string_view fileName)
{
    const FieldReader top(root, fileName);
    PixelTest test;

    const Result<std::string> formName = top.text("form");
    if (!formName)
        return formName.error();
    const auto form = std::find_if(kFormNames.begin(), kFormNames.end(),
                                   [&](const FormName& f) { return f.name == *formName; });
    if (form == kFormNames.end())
        return top.fieldError(
            fillMessage("the field \"form\" is \"%s\", not \"point-only\", \"copied-if\" or \"strict\"", {*formName}));
    test.form = form->form;

    const Result<PickPlace> pick = pickPlaceOf(top);
    if (!pick)
        return pick.error();

    const Result<std::int64_t> step = top.integer("step", kSmallestStep, kLargestStep);
    if (!step)
        return step.error();
    const Result<std::int64_t> tolerance = top.integer("tolerance", 0, kLargestTolerance);
    if (!tolerance)
        return tolerance.error();

    const Result<const Json*> colours = top.object("colours");
    if (!colours)
        return colours.error();
    const FieldReader nine = top.inside(**colours, "colours.");
    const auto centre = (*colours)->find("centre");
    if (centre == (*colours)->end())
        return nine.fieldError("the field \"colours.centre\" is missing");
    const Result<TColor> centreColour = colourOf(nine, *centre, "centre", false);
    if (!centreColour)
        return centreColour.error();
    const auto neighbours = (*colours)->find("neighbours");
    if (neighbours == (*colours)->end())
        return nine.fieldError("the field \"colours.neighbours\" is missing");
    if (!neighbours->is_array() || neighbours->size() != 8)
        return nine.fieldError("the field \"colours.neighbours\" must be a list of 8 colours");
    for (std::size_t i = 0; i < 8; ++i) {
        const Result<TColor> c = colourOf(nine, (*neighbours)[i], "neighbours[" + std::to_string(i) + "]", true);
        if (!c)
            return c.error();
        test.pattern.neighbours[i] = *c;
    }

    test.pattern.point = pick->point;
    test.pattern.step = static_cast<int>(*step);
    test.pattern.centre = *centreColour;
    test.pattern.tolerance = static_cast<int>(*tolerance);
    test.place = pick->place;
    return test;
}

} // namespace

bool operator==(const PixelTest& a, const PixelTest& b)
{
    return a.pattern.point == b.pattern.point && a.pattern.step == b.pattern.step
        && a.pattern.centre == b.pattern.centre && a.pattern.neighbours == b.pattern.neighbours
        && a.pattern.tolerance == b.pattern.tolerance && a.form == b.form && a.place.origin == b.place.origin
        && a.place.width == b.place.width && a.place.height == b.place.height;
}

std::string_view testFormName(TestForm form)
{
    for (const FormName& f : kFormNames)
        if (f.form == form)
            return f.name;
    return "strict";
}

PixelTest pixelTestOfPick(const Bitmap& picture, Point point, TColor centre, int step, int tolerance, TestForm form,
                          std::optional<Point> screenOrigin)
{
    PixelTest test;
    test.pattern = readPattern(picture, point, centre, step);
    test.pattern.tolerance = tolerance;
    test.form = form;
    test.place = {screenOrigin.value_or(Point{0, 0}), picture.width(), picture.height()};
    return test;
}

Point screenPoint(const PixelTest& test)
{
    return {test.place.origin.x + test.pattern.point.x, test.place.origin.y + test.pattern.point.y};
}

Point screenPoint(const PatchTest& test)
{
    return {test.place.origin.x + test.point.x, test.place.origin.y + test.point.y};
}

std::string testFileText(const PixelTest& test)
{
    // Keys in the order a person reads them, not sorted.
    nlohmann::ordered_json root = testFileHeader("pixel");
    root["form"] = testFormName(test.form);
    addPickPlace(root, test.pattern.point, test.place);
    root["step"] = test.pattern.step;
    root["tolerance"] = test.pattern.tolerance;
    nlohmann::ordered_json neighbours = nlohmann::ordered_json::array();
    for (TColor c : test.pattern.neighbours)
        neighbours.push_back(colourJson(c));
    root["colours"] = {{"centre", colourJson(test.pattern.centre)}, {"neighbours", neighbours}};
    return root.dump(2) + "\n";
}

std::string testFileText(const PatchTest& test)
{
    nlohmann::ordered_json root = testFileHeader("patch");
    addPatchTest(root, test);
    return root.dump(2) + "\n";
}

std::string testFileText(const SavedTest& test)
{
    return std::visit([](const auto& t) { return testFileText(t); }, test);
}

Result<SavedTest> parseSavedTest(std::span<const std::uint8_t> bytes, std::string_view fileName)
{
    if (bytes.size() > kMaxTestFileBytes)
        return makeError(fillMessage(kTestFileForeign, {fileName, "it is too large to be a test file"}),
                         ErrorKind::TestFileForeign);
    if (bytes.empty())
        return makeError(fillMessage(kTestFileEmpty, {fileName}), ErrorKind::TestFileTruncated);
    Json root;
    try {
        root = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error& e) {
        // The parser stops one past the last byte when the text ends inside a value.
        if (e.byte > bytes.size()) {
            const auto [line, column] = endPosition(bytes);
            return makeError(fillMessage(kTestFileTruncated, {fileName, std::to_string(line), std::to_string(column)}),
                             ErrorKind::TestFileTruncated);
        }
        return makeError(fillMessage(kTestFileDamaged, {fileName, parserCause(e)}), ErrorKind::TestFileDamaged);
    } catch (const Json::exception& e) {
        // A number too large for any type, which the parser reads as out of range.
        return makeError(fillMessage(kTestFileDamaged, {fileName, parserCause(e)}), ErrorKind::TestFileDamaged);
    }
    if (!root.is_object())
        return makeError(fillMessage(kTestFileForeign, {fileName, "its JSON is not an object"}),
                         ErrorKind::TestFileForeign);
    const auto format = root.find("format");
    if (format == root.end() || !format->is_string() || format->get<std::string>() != kTestFileFormat)
        return makeError(fillMessage(kTestFileForeign, {fileName, "it has no field \"format\": \"hexopal-test\""}),
                         ErrorKind::TestFileForeign);
    const auto version = root.find("version");
    if (version == root.end())
        return makeError(fillMessage(kTestFileField, {fileName, "the field \"version\" is missing"}),
                         ErrorKind::TestFileField);
    if (!version->is_number_integer() || version->get<std::int64_t>() != kTestFileFormatVersion)
        return makeError(fillMessage(kTestFileVersion, {fileName, version->dump()}), ErrorKind::TestFileVersion);
    const FieldReader top(root, fileName);
    const Result<std::string> kind = top.text("kind");
    if (!kind)
        return kind.error();
    if (*kind == "pixel") {
        Result<PixelTest> pixel = pixelTestOf(root, fileName);
        if (!pixel)
            return pixel.error();
        return SavedTest(std::move(pixel).value());
    }
    if (*kind == "patch") {
        Result<PatchTest> patch = patchTestOf(root, fileName);
        if (!patch)
            return patch.error();
        return SavedTest(std::move(patch).value());
    }
    return top.fieldError(fillMessage("the test is of kind \"%s\", which this program does not check", {*kind}));
}

Result<SavedTest> readSavedTest(const std::string& fileName)
{
    const Result<std::vector<std::uint8_t>> bytes = readWholeFile(fileName);
    if (!bytes)
        return bytes.error();
    return parseSavedTest(*bytes, fileName);
}

Result<PixelTest> parseTestFile(std::span<const std::uint8_t> bytes, std::string_view fileName)
{
    Result<SavedTest> test = parseSavedTest(bytes, fileName);
    if (!test)
        return test.error();
    if (PixelTest* pixel = std::get_if<PixelTest>(&*test))
        return std::move(*pixel);
    return makeError(fillMessage(kTestFileField, {fileName, "it holds a patch test, not a pixel test"}),
                     ErrorKind::TestFileField);
}

Result<PixelTest> readTestFile(const std::string& fileName)
{
    const Result<std::vector<std::uint8_t>> bytes = readWholeFile(fileName);
    if (!bytes)
        return bytes.error();
    return parseTestFile(*bytes, fileName);
}

Status writeTestFile(const std::string& fileName, const SavedTest& test)
{
    const std::string text = testFileText(test);
    return replaceFile(fileName, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace hexopal
