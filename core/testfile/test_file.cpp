#include "testfile/test_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>

#include "base/messages.h"
#include "formats/whole_file.h"

namespace hexopal {

namespace {

using Json = nlohmann::json;

struct FormName {
    TestForm form;
    std::string_view name;
};

constexpr std::array<FormName, 3> kFormNames{{
    {TestForm::PointOnly, "point-only"},
    {TestForm::CopiedIf, "copied-if"},
    {TestForm::Strict, "strict"},
}};

// Fills each "%s" of the pattern in turn; a "%s" inside an argument (a file name) stays.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> arguments)
{
    std::string text;
    auto argument = arguments.begin();
    for (std::size_t at = pattern.find("%s"); at != std::string_view::npos && argument != arguments.end();
         at = pattern.find("%s"), ++argument) {
        text.append(pattern.substr(0, at)).append(*argument);
        pattern.remove_prefix(at + 2);
    }
    return text.append(pattern);
}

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

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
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

// The fields of one object, each read with its path ("screen.left") named in any error.
class FieldReader {
public:
    FieldReader(const Json& object, std::string_view fileName, std::string prefix = {})
        : object_(object), fileName_(fileName), prefix_(std::move(prefix))
    { }

    Result<std::int64_t> integer(std::string_view key, std::int64_t lowest, std::int64_t highest) const
    {
        const Result<const Json*> found = field(key);
        if (!found)
            return found.error();
        const Json& value = **found;
        std::optional<std::int64_t> number;
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                number = static_cast<std::int64_t>(value.get<std::uint64_t>());
            else
                number = std::numeric_limits<std::int64_t>::max();
        } else if (value.is_number_integer()) {
            number = value.get<std::int64_t>();
        }
        if (!number)
            return fieldError(fill("the field \"%s\" must be a whole number", {path(key)}));
        if (*number < lowest || *number > highest)
            return fieldError(
                fill("the field \"%s\" is %s, not from %s to %s",
                     {path(key), std::to_string(*number), std::to_string(lowest), std::to_string(highest)}));
        return *number;
    }

    Result<std::string> text(std::string_view key) const
    {
        const Result<const Json*> found = field(key);
        if (!found)
            return found.error();
        if (!(*found)->is_string())
            return fieldError(fill("the field \"%s\" must be text", {path(key)}));
        return (*found)->get<std::string>();
    }

    Result<const Json*> object(std::string_view key) const
    {
        const Result<const Json*> found = field(key);
        if (found && !(*found)->is_object())
            return fieldError(fill("the field \"%s\" must be an object", {path(key)}));
        return found;
    }

    // A colour, or kNoColour for null where a point may lie outside the picture.
    Result<TColor> colour(const Json& value, const std::string& name, bool mayBeOutside) const
    {
        if (value.is_null() && mayBeOutside)
            return kNoColour;
        if (value.is_string())
            if (const std::optional<TColor> colour = colourOfText(value.get<std::string>()))
                return *colour;
        return fieldError(fill(mayBeOutside ? "the field \"%s\" must be a colour \"#RRGGBB\" or null"
                                            : "the field \"%s\" must be a colour \"#RRGGBB\"",
                               {prefix_ + name}));
    }

    Error fieldError(const std::string& cause) const
    {
        return makeError(fill(kTestFileField, {fileName_, cause}), ErrorKind::TestFileField);
    }

    std::string path(std::string_view key) const { return prefix_ + std::string(key); }

private:
    Result<const Json*> field(std::string_view key) const
    {
        const auto at = object_.find(key);
        if (at == object_.end())
            return fieldError(fill("the field \"%s\" is missing", {path(key)}));
        return &*at;
    }

    const Json& object_;
    std::string_view fileName_;
    std::string prefix_;
};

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
            fill("the field \"form\" is \"%s\", not \"point-only\", \"copied-if\" or \"strict\"", {*formName}));
    test.form = form->form;

    constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kLeast = std::numeric_limits<std::int32_t>::min();
    const Result<const Json*> screen = top.object("screen");
    if (!screen)
        return screen.error();
    const FieldReader place(**screen, fileName, "screen.");
    const Result<std::int64_t> left = place.integer("left", kLeast, kMost);
    const Result<std::int64_t> top_ = left ? place.integer("top", kLeast, kMost) : left;
    const Result<std::int64_t> width = top_ ? place.integer("width", 1, kMost) : top_;
    const Result<std::int64_t> height = width ? place.integer("height", 1, kMost) : width;
    if (!height)
        return height.error();

    const Result<const Json*> point = top.object("point");
    if (!point)
        return point.error();
    const FieldReader at(**point, fileName, "point.");
    // The picked point lies in the picture, and on the screen where the picture lies.
    const Result<std::int64_t> x = at.integer("x", 0, *width - 1);
    const Result<std::int64_t> y = x ? at.integer("y", 0, *height - 1) : x;
    if (!y)
        return y.error();
    if (*left + *x > kMost || *top_ + *y > kMost)
        return top.fieldError("the point lies past the largest screen coordinate");

    const Result<std::int64_t> step = top.integer("step", kSmallestStep, kLargestStep);
    if (!step)
        return step.error();
    const Result<std::int64_t> tolerance = top.integer("tolerance", 0, kLargestTolerance);
    if (!tolerance)
        return tolerance.error();

    const Result<const Json*> colours = top.object("colours");
    if (!colours)
        return colours.error();
    const FieldReader nine(**colours, fileName, "colours.");
    const auto centre = (*colours)->find("centre");
    if (centre == (*colours)->end())
        return nine.fieldError("the field \"colours.centre\" is missing");
    const Result<TColor> centreColour = nine.colour(*centre, "centre", false);
    if (!centreColour)
        return centreColour.error();
    const auto neighbours = (*colours)->find("neighbours");
    if (neighbours == (*colours)->end())
        return nine.fieldError("the field \"colours.neighbours\" is missing");
    if (!neighbours->is_array() || neighbours->size() != 8)
        return nine.fieldError("the field \"colours.neighbours\" must be a list of 8 colours");
    for (std::size_t i = 0; i < 8; ++i) {
        const Result<TColor> c = nine.colour((*neighbours)[i], "neighbours[" + std::to_string(i) + "]", true);
        if (!c)
            return c.error();
        test.pattern.neighbours[i] = *c;
    }

    test.pattern.point = {static_cast<std::int32_t>(*x), static_cast<std::int32_t>(*y)};
    test.pattern.step = static_cast<int>(*step);
    test.pattern.centre = *centreColour;
    test.pattern.tolerance = static_cast<int>(*tolerance);
    test.place = {{static_cast<std::int32_t>(*left), static_cast<std::int32_t>(*top_)},
                  static_cast<std::int32_t>(*width),
                  static_cast<std::int32_t>(*height)};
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

std::string testFileText(const PixelTest& test)
{
    // Keys in the order a person reads them, not sorted.
    nlohmann::ordered_json root;
    root["format"] = kTestFileFormat;
    root["version"] = kTestFileFormatVersion;
    root["kind"] = "pixel";
    root["form"] = testFormName(test.form);
    root["point"] = {{"x", test.pattern.point.x}, {"y", test.pattern.point.y}};
    root["screen"] = {{"left", test.place.origin.x},
                      {"top", test.place.origin.y},
                      {"width", test.place.width},
                      {"height", test.place.height}};
    root["step"] = test.pattern.step;
    root["tolerance"] = test.pattern.tolerance;
    nlohmann::ordered_json neighbours = nlohmann::ordered_json::array();
    for (TColor c : test.pattern.neighbours)
        neighbours.push_back(colourJson(c));
    root["colours"] = {{"centre", colourJson(test.pattern.centre)}, {"neighbours", neighbours}};
    return root.dump(2) + "\n";
}

Result<PixelTest> parseTestFile(std::span<const std::uint8_t> bytes, std::string_view fileName)
{
    if (bytes.size() > kMaxTestFileBytes)
        return makeError(fill(kTestFileForeign, {fileName, "it is too large to be a test file"}),
                         ErrorKind::TestFileForeign);
    if (bytes.empty())
        return makeError(fill(kTestFileEmpty, {fileName}), ErrorKind::TestFileTruncated);
    Json root;
    try {
        root = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error& e) {
        // The parser stops one past the last byte when the text ends inside a value.
        if (e.byte > bytes.size()) {
            const auto [line, column] = endPosition(bytes);
            return makeError(fill(kTestFileTruncated, {fileName, std::to_string(line), std::to_string(column)}),
                             ErrorKind::TestFileTruncated);
        }
        return makeError(fill(kTestFileDamaged, {fileName, parserCause(e)}), ErrorKind::TestFileDamaged);
    } catch (const Json::exception& e) {
        // A number too large for any type, which the parser reads as out of range.
        return makeError(fill(kTestFileDamaged, {fileName, parserCause(e)}), ErrorKind::TestFileDamaged);
    }
    if (!root.is_object())
        return makeError(fill(kTestFileForeign, {fileName, "its JSON is not an object"}), ErrorKind::TestFileForeign);
    const auto format = root.find("format");
    if (format == root.end() || !format->is_string() || format->get<std::string>() != kTestFileFormat)
        return makeError(fill(kTestFileForeign, {fileName, "it has no field \"format\": \"hexopal-test\""}),
                         ErrorKind::TestFileForeign);
    const auto version = root.find("version");
    if (version == root.end())
        return makeError(fill(kTestFileField, {fileName, "the field \"version\" is missing"}),
                         ErrorKind::TestFileField);
    if (!version->is_number_integer() || version->get<std::int64_t>() != kTestFileFormatVersion)
        return makeError(fill(kTestFileVersion, {fileName, version->dump()}), ErrorKind::TestFileVersion);
    const FieldReader top(root, fileName);
    const Result<std::string> kind = top.text("kind");
    if (!kind)
        return kind.error();
    if (*kind != "pixel")
        return top.fieldError(fill("the test is of kind \"%s\", which this program does not check", {*kind}));
    return pixelTestOf(root, fileName);
}

Result<PixelTest> readTestFile(const std::string& fileName)
{
    const Result<std::vector<std::uint8_t>> bytes = readWholeFile(fileName);
    if (!bytes)
        return bytes.error();
    return parseTestFile(*bytes, fileName);
}

Status writeTestFile(const std::string& fileName, const PixelTest& test)
{
    const std::string text = testFileText(test);
    return replaceFile(fileName, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace hexopal
