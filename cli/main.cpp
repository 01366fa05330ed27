// hexopal-cli: Hexopal's pixel tests where the automation runs, without a window.
// Subcommands in the manner of git; each has --help. Results go to stdout, problems
// to stderr; bad usage exits with 2.
#include <CLI/CLI.hpp>

#include "check_command.h"
#include "grab_command.h"

int main(int argc, char** argv)
{
    CLI::App program{"Checks pixel and patch tests saved by Hexopal against captures of the screen, without a window.",
                     "hexopal-cli"};
    program.set_version_flag("--version", "hexopal-cli " HEXOPAL_VERSION);
    program.require_subcommand(1);
    const CheckCommand check(program);
    const GrabCommand grab(program);
    try {
        program.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return program.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return program.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return program.exit(e);
    } catch (const CLI::ParseError& e) {
        program.exit(e);
        return 2;
    }
    if (grab.chosen())
        return grab.run();
    return check.chosen() ? check.run() : 2;
}
