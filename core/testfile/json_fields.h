#pragma once
// The fields of a test file's JSON that every kind of test reads the same way: each
// read names the field's path ("screen.left") and the file in any error, with the
// error's kind.

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "base/geometry.h"
#include "base/messages.h"
#include "base/result.h"
#include "check/fragments.h"

namespace hexopal {

using Json = nlohmann::json;

// Fills each "%s" of the pattern in turn; a "%s" inside an argument (a file name) stays.
std::string fillMessage(std::string_view pattern, std::initializer_list<std::string_view> arguments);

// The value of a hex digit, or -1.
int hexDigit(char c);

class FieldReader {
public:
    // `message` takes the file's name then the cause, and gives errors of `kind`.
    FieldReader(const Json& object, std::string_view fileName, std::string prefix = {},
                const char* message = kTestFileField, ErrorKind kind = ErrorKind::TestFileField)
        : object_(object), fileName_(fileName), prefix_(std::move(prefix)), message_(message), kind_(kind)
    { }

    // The same file and kind of error, for an object inside this one.
    FieldReader inside(const Json& object, std::string prefix) const
    {
        return FieldReader(object, fileName_, std::move(prefix), message_, kind_);
    }

    Result<std::int64_t> integer(std::string_view key, std::int64_t lowest, std::int64_t highest) const;
    // A whole or fractional number.
    Result<double> number(std::string_view key, double lowest, double highest) const;
    Result<std::string> text(std::string_view key) const;
    Result<const Json*> object(std::string_view key) const;
    Result<const Json*> array(std::string_view key) const;

    Error fieldError(const std::string& cause) const
    {
        return makeError(fillMessage(message_, {fileName_, cause}), kind_);
    }
    std::string path(std::string_view key) const { return prefix_ + std::string(key); }

private:
    Result<const Json*> field(std::string_view key) const;

    const Json& object_;
    std::string_view fileName_;
    std::string prefix_;
    const char* message_;
    ErrorKind kind_;
};

// The picked point in the picture's own pixels and where the picture lay on the screen,
// which every kind of test holds: "point" and "screen".
struct PickPlace {
    Point point;
    ScreenPlace place;
};
Result<PickPlace> pickPlaceOf(const FieldReader& top);
void addPickPlace(nlohmann::ordered_json& root, Point point, const ScreenPlace& place);

} // namespace hexopal
