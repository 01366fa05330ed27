#pragma once
// An error that escapes a handler ends it and is shown in a modal message box with
// the stop icon; the window then goes on working.

#include <QString>
#include <functional>
#include <stdexcept>
#include <string>

#include "base/result.h"

class QWidget;

// Thrown inside a handler to end it with one of the program's messages.
class HandlerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <typename T> T unwrap(hexopal::Result<T> result)
{
    if (!result)
        throw HandlerError(result.error().message);
    return std::move(result).value();
}

inline void unwrap(hexopal::Status status)
{
    if (!status)
        throw HandlerError(status.error().message);
}

// Shows the message: title from the executable's name, "." appended by the rule.
void showErrorDisplay(QWidget* parent, const std::string& message);

// Runs a handler; an error that escapes it goes to the error display.
void runHandler(QWidget* parent, const std::function<void()>& handler);
