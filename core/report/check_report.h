#pragma once
// What the command line reports of its checks: one line for each test and capture,
// the closing count, the results as JSON, and JUnit XML for CI servers.

#include <cstdint>
#include <string>
#include <vector>

#include "report/capture_check.h"

namespace hexopal {

struct CheckTotals {
    std::int64_t passed = 0;
    std::int64_t failed = 0;
    std::int64_t errors = 0; // checks that could not run
};
CheckTotals totalsOf(const std::vector<CaptureCheck>& checks);

// For example "PASS button.json against shot.png: strict test (step 3, tolerance 8),
// expected unique at (120, 48); found there, at 1 place: (120, 48); colours expected
// #3A6EA5 ... found #3A6EA5 ..., largest channel difference 0". A check that could not
// run gives "ERROR", the test, the capture and the cause.
std::string checkLine(const CaptureCheck& check);

// "N passed, N failed".
std::string closingLine(const CheckTotals& totals);

// The checks, their totals and the problems met before any check (the test files
// or folders that could not be read) as a JSON document.
std::string checksJson(const std::vector<CaptureCheck>& checks, const std::vector<std::string>& problems);

// One test suite, one test case per test and capture named "test against capture";
// a check that does not hold is a failure with its line as the message, one that
// could not run an error. The problems met before any check are errors of test cases
// of their own.
std::string junitXml(const std::vector<CaptureCheck>& checks, const std::vector<std::string>& problems);

// "(x, y)".
std::string pointText(Point p);

// Text escaped for XML and HTML, in attributes or between elements.
std::string escapeMarkup(std::string_view text);

} // namespace hexopal
