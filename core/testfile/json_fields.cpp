#include "testfile/json_fields.h"

#include <limits>
#include <optional>

namespace hexopal {

std::string fillMessage(std::string_view pattern, std::initializer_list<std::string_view> arguments)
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

Result<const Json*> FieldReader::field(std::string_view key) const
{
    const auto at = object_.find(key);
    if (at == object_.end())
        return fieldError(fillMessage("the field \"%s\" is missing", {path(key)}));
    return &*at;
}

Result<std::int64_t> FieldReader::integer(std::string_view key, std::int64_t lowest, std::int64_t highest) const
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
        return fieldError(fillMessage("the field \"%s\" must be a whole number", {path(key)}));
    if (*number < lowest || *number > highest)
        return fieldError(
            fillMessage("the field \"%s\" is %s, not from %s to %s",
                        {path(key), std::to_string(*number), std::to_string(lowest), std::to_string(highest)}));
    return *number;
}

Result<double> FieldReader::number(std::string_view key, double lowest, double highest) const
{
    const Result<const Json*> found = field(key);
    if (!found)
        return found.error();
    if (!(*found)->is_number())
        return fieldError(fillMessage("the field \"%s\" must be a number", {path(key)}));
    const double number = (*found)->get<double>();
    if (!(number >= lowest && number <= highest))
        return fieldError(fillMessage("the field \"%s\" is %s, not from %s to %s",
                                      {path(key), (*found)->dump(), Json(lowest).dump(), Json(highest).dump()}));
    return number;
}

Result<std::string> FieldReader::text(std::string_view key) const
{
    const Result<const Json*> found = field(key);
    if (!found)
        return found.error();
    if (!(*found)->is_string())
        return fieldError(fillMessage("the field \"%s\" must be text", {path(key)}));
    return (*found)->get<std::string>();
}

Result<const Json*> FieldReader::object(std::string_view key) const
{
    const Result<const Json*> found = field(key);
    if (found && !(*found)->is_object())
        return fieldError(fillMessage("the field \"%s\" must be an object", {path(key)}));
    return found;
}

Result<const Json*> FieldReader::array(std::string_view key) const
{
    const Result<const Json*> found = field(key);
    if (found && !(*found)->is_array())
        return fieldError(fillMessage("the field \"%s\" must be a list", {path(key)}));
    return found;
}

Result<PickPlace> pickPlaceOf(const FieldReader& top)
{
    constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kLeast = std::numeric_limits<std::int32_t>::min();
    const Result<const Json*> screen = top.object("screen");
    if (!screen)
        return screen.error();
    const FieldReader place = top.inside(**screen, "screen.");
    const Result<std::int64_t> left = place.integer("left", kLeast, kMost);
    const Result<std::int64_t> top_ = left ? place.integer("top", kLeast, kMost) : left;
    const Result<std::int64_t> width = top_ ? place.integer("width", 1, kMost) : top_;
    const Result<std::int64_t> height = width ? place.integer("height", 1, kMost) : width;
    if (!height)
        return height.error();

    const Result<const Json*> point = top.object("point");
    if (!point)
        return point.error();
    const FieldReader at = top.inside(**point, "point.");
    // The picked point lies in the picture, and on the screen where the picture lies.
    const Result<std::int64_t> x = at.integer("x", 0, *width - 1);
    const Result<std::int64_t> y = x ? at.integer("y", 0, *height - 1) : x;
    if (!y)
        return y.error();
    if (*left + *x > kMost || *top_ + *y > kMost)
        return top.fieldError("the point lies past the largest screen coordinate");
    return PickPlace{{static_cast<std::int32_t>(*x), static_cast<std::int32_t>(*y)},
                     {{static_cast<std::int32_t>(*left), static_cast<std::int32_t>(*top_)},
                      static_cast<std::int32_t>(*width),
                      static_cast<std::int32_t>(*height)}};
}

void addPickPlace(nlohmann::ordered_json& root, Point point, const ScreenPlace& place)
{
    root["point"] = {{"x", point.x}, {"y", point.y}};
    root["screen"] = {
        {"left", place.origin.x}, {"top", place.origin.y}, {"width", place.width}, {"height", place.height}};
}

} // namespace hexopal
