#pragma once
// hexopal-cli check: test files, pixel or patch tests, against captures, reported as
// lines, JSON, JUnit XML and an HTML page.

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "report/capture_check.h"

class CheckCommand {
public:
    // Adds the subcommand and its options to the program's.
    explicit CheckCommand(CLI::App& program);

    bool chosen() const { return command_->parsed(); }
    // 0 when every check holds, 1 when one does not, 2 when a test, a capture or a
    // report could not be read or written.
    int run() const;

private:
    CLI::App* command_ = nullptr;
    std::vector<std::string> tests_;
    std::vector<std::string> captures_;
    std::string expectation_ = "unique";
    std::string origin_;
    std::string junit_;
    std::string html_;
    bool json_ = false;
    unsigned jobs_ = 0;
};
