#pragma once
// An error that escapes a handler ends it and is shown in a modal message box with
// the stop icon; the window then goes on working.

#include <QString>
#include <functional>
#include <stdexcept>
#include <string>

#include "base/result.h"

class QWidget;

// Thrown inside a handler to end it with one of the program's errors, its kind kept.
class HandlerError : public std::runtime_error {
public:
    explicit HandlerError(hexopal::Error error) : std::runtime_error(error.message), error_(std::move(error)) { }
    const hexopal::Error& error() const { return error_; }

private:
    hexopal::Error error_;
};

template <typename T> T unwrap(hexopal::Result<T> result)
{
    if (!result)
        throw HandlerError(result.error());
    return std::move(result).value();
}

inline void unwrap(hexopal::Status status)
{
    if (!status)
        throw HandlerError(status.error());
}

// Shows the message: title from the executable's name, "." appended by the rule.
void showErrorDisplay(QWidget* parent, const std::string& message);

// Runs a handler; an error that escapes it goes to the error display.
void runHandler(QWidget* parent, const std::function<void()>& handler);
