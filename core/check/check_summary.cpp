#include "check/check_summary.h"

#include "base/decimal.h"

namespace hexopal {

namespace {

std::string counted(const TestCount& c)
{
    std::string s = decimal(c.points) + (c.points == 1 ? " point" : " points");
    if (!c.atPick)
        return s + ", not the picked one";
    return c.points == 1 ? s + ", only the picked one" : s;
}

} // namespace

std::string checkSummary(const CheckFindings& f)
{
    const std::string step = "(step " + decimal(f.step) + ")";
    std::string s = "Copied test " + (f.copiedForm == TestForm::PointOnly ? std::string("(colour only)") : step) + ": ";
    s += counted(f.copied) + "; strict test " + step + ": " + counted(f.strict) + ".";
    if (strictNeedsUniqueStep(f.strict))
        s += f.uniqueStep ? " Smallest unique step: " + decimal(*f.uniqueStep) + "." : " No unique step from 1 to 6.";
    return s;
}

} // namespace hexopal
