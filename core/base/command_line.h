#pragma once
// The program's command line: an optional picture to open at start, --help and
// --version. Nothing else is accepted, so no option can change the window.

#include <span>
#include <string>
#include <string_view>

namespace hexopal {

struct CommandLine {
    enum class Action {
        Run, // start the window, opening `file` when it is not empty
        Help, // print the usage to standard output, exit 0
        Version, // print the version to standard output, exit 0
        Misuse, // print `problem` and the usage to standard error, exit 2
    };
    Action action = Action::Run;
    std::string file;
    std::string problem;
};

inline constexpr int kExitMisuse = 2;

// The arguments after the program's name. "--" ends the options, so a picture whose
// name begins with "-" can still be opened.
CommandLine parseCommandLine(std::span<const std::string> arguments);

std::string usageText(std::string_view program);
std::string versionText(std::string_view version);

} // namespace hexopal
