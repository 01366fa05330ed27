#include <gtest/gtest.h>

#include <vector>

#include "base/command_line.h"

using namespace hexopal;
using Action = CommandLine::Action;

TEST(CommandLineParse, TableOfArguments)
{
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        std::string file;
        std::string problem;
    };
    // clang-format off
    const Case cases[] = {
        {{}, Action::Run, "", ""},
        {{"shot.bmp"}, Action::Run, "shot.bmp", ""},
        {{"/tmp/a b.ico"}, Action::Run, "/tmp/a b.ico", ""},
        {{"--help"}, Action::Help, "", ""},
        {{"-h"}, Action::Help, "", ""},
        {{"--version"}, Action::Version, "", ""},
        {{"shot.bmp", "--version"}, Action::Version, "", ""},
        {{"--frobnicate"}, Action::Misuse, "", "unknown option '--frobnicate'"},
        // The toolkit's own options are refused too: nothing may change the window.
        {{"-platform", "offscreen"}, Action::Misuse, "", "unknown option '-platform'"},
        {{"--help=1"}, Action::Misuse, "", "unknown option '--help=1'"},
        {{"a.bmp", "b.bmp"}, Action::Misuse, "", "only one picture can be opened"},
        {{""}, Action::Misuse, "", "an empty file name"},
        {{"--", "-dash.bmp"}, Action::Run, "-dash.bmp", ""},
        {{"--", "--help"}, Action::Run, "--help", ""},
        {{"-"}, Action::Run, "-", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        SCOPED_TRACE(c.arguments.empty() ? std::string("(none)") : c.arguments[0]);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.file, c.file);
        EXPECT_EQ(line.problem, c.problem);
    }
}

TEST(CommandLineParse, UsageNamesTheProgramAndEveryOption)
{
    const std::string usage = usageText("hexopal");
    EXPECT_EQ(usage.rfind("Usage: hexopal [FILE]\n", 0), 0u);
    for (const char* option : {"--help", "--version", "FILE"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_EQ(usage.back(), '\n');
    EXPECT_EQ(versionText("3.2"), "hexopal 3.2\n");
}
