#include "check_command.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>
#include <thread>

#include "formats/whole_file.h"
#include "report/check_report.h"
#include "report/html_report.h"
#include "testfile/test_file.h"

namespace {

std::optional<hexopal::Point> pointOfText(const std::string& text)
{
    int x = 0;
    int y = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%d,%d%c", &x, &y, &end) != 2)
        return std::nullopt;
    return hexopal::Point{x, y};
}

hexopal::Status writeText(const std::string& fileName, const std::string& text)
{
    return hexopal::replaceFile(fileName, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

} // namespace

CheckCommand::CheckCommand(CLI::App& program)
{
    command_ = program.add_subcommand("check", "Check test files against captures of the screen");
    command_->footer("Prints one line for each test and capture, then \"N passed, N failed\". Exit status: 0 "
                     "when every check holds, 1 when one does not, 2 for bad usage or a test, capture or report "
                     "that cannot be read or written, or a test that cannot be checked, such as a correlation "
                     "patch test in a build without OpenCV (the other checks still run and are reported).");
    command_->add_option("TEST", tests_, "Test files (.json) saved by Hexopal: pixel tests or patch tests")
        ->required()
        ->type_name("TEST");
    command_
        ->add_option("--against", captures_,
                     "Captures to check: BMP or PNG pictures, or folders whose BMP and PNG pictures are checked")
        ->required()
        ->type_name("CAPTURE|FOLDER");
    command_
        ->add_option("--expect", expectation_,
                     "unique: the test passes at its place and nowhere else; present: at its place; absent: nowhere")
        ->check(CLI::IsMember({"unique", "present", "absent"}))
        ->capture_default_str();
    command_
        ->add_option("--origin", origin_,
                     "X,Y: the screen point of each capture's top-left pixel (default 0,0, a capture of the "
                     "whole screen); a test's place in a capture is its screen point less this")
        ->type_name("X,Y");
    command_->add_option("--junit", junit_, "Also write the results as JUnit XML to FILE")->type_name("FILE");
    command_->add_option("--html", html_, "Also write the results as a self-contained page, FOLDER/index.html")
        ->type_name("FOLDER");
    command_->add_flag("--json", json_, "Print the results as JSON in place of the lines");
    command_->add_option("-j,--jobs", jobs_, "Captures read at once (default: one for each processor)")->type_name("N");
}

int CheckCommand::run() const
{
    bool badInput = false;
    std::vector<std::string> problems;
    const auto problem = [&](const std::string& message) {
        std::cerr << "hexopal-cli check: " << message << '\n';
        problems.push_back(message);
        badInput = true;
    };

    hexopal::CheckOptions options;
    options.expectation = *hexopal::expectationOfName(expectation_);
    if (!origin_.empty()) {
        const std::optional<hexopal::Point> origin = pointOfText(origin_);
        if (!origin) {
            std::cerr << "hexopal-cli check: --origin takes X,Y, two whole numbers, not " << origin_ << '\n';
            return 2;
        }
        options.captureOrigin = *origin;
    }
    options.threads = jobs_ > 0 ? jobs_ : std::max(1u, std::thread::hardware_concurrency());
    options.keepCrops = !html_.empty();

    std::vector<hexopal::NamedTest> tests;
    for (const std::string& name : tests_) {
        hexopal::Result<hexopal::SavedTest> test = hexopal::readSavedTest(name);
        if (test)
            tests.push_back({name, std::move(test).value()});
        else
            problem(test.error().message);
    }
    const hexopal::CaptureList captures = hexopal::capturesOf(captures_);
    for (const std::string& error : captures.errors)
        problem(error);

    const std::vector<hexopal::CaptureCheck> checks = hexopal::checkCaptures(tests, captures.files, options);
    // Each cause is named once: a capture that could not be read whatever the number of
    // tests, a test that could not be checked whatever the number of captures.
    std::set<std::string> named;
    for (const hexopal::CaptureCheck& check : checks)
        if (check.error) {
            if (named.insert(*check.error).second)
                std::cerr << "hexopal-cli check: " << *check.error << '\n';
            badInput = true;
        }

    const hexopal::CheckTotals totals = hexopal::totalsOf(checks);
    if (json_) {
        std::cout << hexopal::checksJson(checks, problems);
    } else {
        for (const hexopal::CaptureCheck& check : checks)
            if (!check.error)
                std::cout << hexopal::checkLine(check) << '\n';
        std::cout << hexopal::closingLine(totals) << '\n';
    }
    std::cout.flush();

    if (!junit_.empty())
        if (const hexopal::Status written = writeText(junit_, hexopal::junitXml(checks, problems)); !written) {
            std::cerr << "hexopal-cli check: " << written.error().message << '\n';
            badInput = true;
        }
    if (!html_.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(html_, ignored);
        const std::string page = (std::filesystem::path(html_) / "index.html").string();
        if (const hexopal::Status written = writeText(page, hexopal::htmlReport(checks, problems)); !written) {
            std::cerr << "hexopal-cli check: " << written.error().message << '\n';
            badInput = true;
        }
    }
    if (badInput || checks.empty())
        return 2;
    return totals.failed > 0 ? 1 : 0;
}
