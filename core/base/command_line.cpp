#include "base/command_line.h"

#include "base/error_text.h"
#include "base/messages.h"

namespace hexopal {

namespace {

CommandLine misuse(std::string problem) { return {CommandLine::Action::Misuse, {}, std::move(problem)}; }

} // namespace

CommandLine parseCommandLine(std::span<const std::string> arguments)
{
    CommandLine line;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        const bool option = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (option && (argument == "--help" || argument == "-h"))
            return {CommandLine::Action::Help, {}, {}};
        if (option && argument == "--version")
            return {CommandLine::Action::Version, {}, {}};
        if (option)
            return misuse(formatMessage(kUnknownOption, argument));
        if (argument.empty())
            return misuse(kEmptyFileName);
        if (!line.file.empty())
            return misuse(kOnePictureOnly);
        line.file = argument;
    }
    return line;
}

std::string usageText(std::string_view program)
{
    static constexpr const char* kOptions = " [FILE]\n"
                                            "Shows a picture and reads the colours of its pixels.\n"
                                            "\n"
                                            "  FILE       a picture to open at start (.bmp, .ico, .emf or .wmf)\n"
                                            "  --help     show this help and exit\n"
                                            "  --version  show the version and exit\n";
    return "Usage: " + std::string(program) + kOptions;
}

std::string versionText(std::string_view version) { return "hexopal " + std::string(version) + "\n"; }

} // namespace hexopal
