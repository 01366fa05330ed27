#pragma once
// Errors are values that carry the program's own message text.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace hexopal {

// What kind of failure an error is, for code that treats some of them apart; the
// message is for people and is never compared.
enum class ErrorKind {
    Plain,
    Cancelled, // the user said no: a note, not a failure
    XWayland, // the X server is XWayland, whose screen the desktop portal reads
    MetafileNotValid, // the metafile's own fault, the same every time its bytes are drawn
    // Why a test file is refused: not JSON, cut short, of an unknown version, not a
    // test file at all, a field that is missing, of the wrong type or out of range, or a
    // patch test's patch that does not hold together.
    TestFileDamaged,
    TestFileTruncated,
    TestFileVersion,
    TestFileForeign,
    TestFileField,
    TestFilePatch,
};

struct Error {
    std::string message;
    ErrorKind kind = ErrorKind::Plain;
};

inline Error makeError(std::string message, ErrorKind kind = ErrorKind::Plain)
{
    return Error{std::move(message), kind};
}

template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) { }
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) { }

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Error& error() const { return std::get<1>(state_); }

private:
    std::variant<T, Error> state_;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) { }

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *error_; }

private:
    std::optional<Error> error_;
};

using Status = Result<void>;

} // namespace hexopal
