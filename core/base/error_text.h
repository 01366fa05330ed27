#pragma once
// How an error that escapes a handler is shown.

#include <string>
#include <string_view>

namespace hexopal {

// The message, with "." appended when it is not empty and its last character has
// a higher code than ".".
std::string errorDisplayText(std::string_view message);

// The title of the error display: the executable's file name without its folder,
// cut before its first ".", every character after the first in lower case.
std::string applicationTitle(std::string_view executablePath);

// Fills one "%s" of a message template.
std::string formatMessage(std::string_view pattern, std::string_view argument);

} // namespace hexopal
