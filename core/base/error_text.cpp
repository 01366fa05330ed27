#include "base/error_text.h"

#include <cctype>

namespace hexopal {

std::string errorDisplayText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

std::string applicationTitle(std::string_view executablePath)
{
    std::string_view name = executablePath;
    if (const auto slash = name.find_last_of('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (const auto dot = name.find('.'); dot != std::string_view::npos)
        name = name.substr(0, dot);
    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
    return title;
}

std::string formatMessage(std::string_view pattern, std::string_view argument)
{
    // Built by appending: GCC 12 warns (wrongly) of overlap in string::replace.
    const auto at = pattern.find("%s");
    if (at == std::string_view::npos)
        return std::string(pattern);
    std::string text;
    text.reserve(pattern.size() - 2 + argument.size());
    text.append(pattern.substr(0, at)).append(argument).append(pattern.substr(at + 2));
    return text;
}

} // namespace hexopal
