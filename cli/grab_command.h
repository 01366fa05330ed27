#pragma once
// hexopal-cli grab: the screen into a PNG file, or a timed series of them, as the
// window's Screen menu takes it, so that a CI job can capture and then check.

#include <CLI/CLI.hpp>
#include <string>

class GrabCommand {
public:
    // Adds the subcommand and its options to the program's.
    explicit GrabCommand(CLI::App& program);

    bool chosen() const { return command_->parsed(); }
    // 0 when every picture is written, 1 when a grab failed, 2 for bad usage: no
    // display, an unknown monitor, a region off the screen, a file that cannot be
    // written.
    int run() const;

private:
    CLI::App* command_ = nullptr;
    bool whole_ = false;
    std::string monitor_;
    std::string region_;
    std::string output_;
    int every_ = 0;
    int count_ = 0;
};
