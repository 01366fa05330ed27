#include "check/check_summary.h"

#include "base/decimal.h"
#include "base/error_text.h"
#include "base/messages.h"

namespace hexopal {

namespace {

std::string counted(const TestCount& c)
{
    std::string s = decimal(c.points) + (c.points == 1 ? kCheckOnePoint : kCheckPoints);
    if (!c.atPick)
        return s + kCheckNotAtPick;
    return c.points == 1 ? s + kCheckOnlyAtPick : s;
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
    std::string s = formatMessage(kCheckStep, decimal(step));
    if (tolerance > 0)
        s += formatMessage(kStrictTolerance, decimal(tolerance));
    return s + ")";
}

std::string checkSummary(const CheckFindings& f)
{
    const std::string step = formatMessage(kCheckStep, decimal(f.step)) + ")";
    std::string s = kCheckCopiedTest + (f.copiedForm == TestForm::PointOnly ? std::string(kCheckColourOnly) : step)
        + ": ";
    s += counted(f.copied) + kCheckStrictTest + strictTestLabel(f.step, f.tolerance) + ": " + counted(f.strict) + ".";
    if (strictNeedsUniqueStep(f.strict))
        s += f.uniqueStep ? formatMessage(kCheckSmallestUniqueStep, decimal(*f.uniqueStep))
                          : std::string(kCheckNoUniqueStep);
    if (f.robustness)
        s += robustnessText(*f.robustness);
    return s;
}

std::string secondCaptureSummary(const SecondCaptureFindings& f)
{
    std::string s = formatMessage(kAgainstPicture, f.source) + strictTestLabel(f.step, f.tolerance) + " ";
    if (f.strict.points == 0)
        return s + kPassesNowhere;
    s += formatMessage(kCheckPassesAt, decimal(f.strict.points))
        + (f.strict.points == 1 ? kCheckOnePoint : kCheckPoints);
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
