#include "check/check_summary.h"

#include "base/decimal.h"
#include "base/error_text.h"
#include "base/messages.h"

namespace hexopal {

namespace {

std::string counted(const TestCount& c)
{
    std::string s = decimal(c.points) + (c.points == 1 ? " point" : " points");
    if (!c.atPick)
        return s + ", not the picked one";
    return c.points == 1 ? s + ", only the picked one" : s;
}

std::string robustnessText(const StrictRobustness& r)
{
    if (r.exactCopyElsewhere())
        return kExactCopyElsewhere;
    if (const auto t = r.uniqueUpTo())
        return formatMessage(kUniqueUpTo, decimal(*t));
    return kNeverUnique;
}

} // namespace

std::string strictTestLabel(int step, int tolerance)
{
    std::string s = "(step " + decimal(step);
    if (tolerance > 0)
        s += formatMessage(kStrictTolerance, decimal(tolerance));
    return s + ")";
}

std::string checkSummary(const CheckFindings& f)
{
    const std::string step = "(step " + decimal(f.step) + ")";
    std::string s = "Copied test " + (f.copiedForm == TestForm::PointOnly ? std::string("(colour only)") : step) + ": ";
    s += counted(f.copied) + "; strict test " + strictTestLabel(f.step, f.tolerance) + ": " + counted(f.strict) + ".";
    if (strictNeedsUniqueStep(f.strict))
        s += f.uniqueStep ? " Smallest unique step: " + decimal(*f.uniqueStep) + "." : " No unique step from 1 to 6.";
    if (f.robustness)
        s += robustnessText(*f.robustness);
    return s;
}

std::string secondCaptureSummary(const SecondCaptureFindings& f)
{
    std::string s = formatMessage(kAgainstPicture, f.source) + strictTestLabel(f.step, f.tolerance) + " ";
    if (f.strict.points == 0)
        return s + kPassesNowhere;
    s += "passes at " + decimal(f.strict.points) + (f.strict.points == 1 ? " point" : " points");
    s += f.strict.atPick ? kPassesWithPick : kPassesWithoutPick;
    for (std::size_t i = 0; i < f.firstPlaces.size(); ++i) {
        s += i == 0 ? "" : ", ";
        // Appended piece by piece: GCC 12 takes "(" + text for an overlapping copy.
        s.append("(").append(decimal(f.firstPlaces[i].x)).append(", ").append(decimal(f.firstPlaces[i].y)).append(")");
    }
    const auto more = f.strict.points - static_cast<std::int64_t>(f.firstPlaces.size());
    if (more > 0)
        s += formatMessage(kAndMore, decimal(more));
    return s + ".";
}

} // namespace hexopal
