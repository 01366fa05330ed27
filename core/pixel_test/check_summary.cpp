/*
 * Words a finished check as one line of status text: the copied test's count, then the strict
 * test's, then a remark on the step where the strict test needs one.
 */
#include "check_summary.h"

namespace hexopal {

namespace {

std::string counted(const TestCount& c)
{
    std::string s = decimal(c.points) + (c.points == 1 ? " point, " : " points, ");
    if (!c.atPick)
        return s + "not at the picked one.";
    // With atPick set, a count of 1 can only be the picked point itself, while 3 gives "3 points,
    // not only the picked one."
    return s + (c.points == 1 ? "only the picked one." : "not only the picked one.");
}

} // namespace

std::string checkSummary(const CheckFindings& f)
{
    std::string s = f.copiedForm == TestForm::PointOnly ? "Copied test (colour only): "
                                                        : "Copied test (step " + decimal(f.step) + "): ";
    s += counted(f.copied);
    s += " Strict test (step " + decimal(f.step) + "): " + counted(f.strict);
    if (strictNeedsUniqueStep(f.strict))
        s += f.uniqueStep ? " Smallest step at which it passes only there: " + decimal(*f.uniqueStep) + "."
                          : " No step from 1 to 6 makes it pass only there.";
    return s;
}

} // namespace hexopal
