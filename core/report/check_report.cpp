/*
 * Puts finished checks into words and data: a line of text for each, a JSON document and a JUnit
 * XML document. checkLine joins the test's label, its places and its colours or patch findings,
 * and junitXml reuses that line, while checksJson writes the fields one by one. A set error is
 * looked at before the results, because the results hold only their defaults then. Problems met
 * before the checks come in separately, and both documents add them to the errors that totalsOf
 * counts.
 */
#include "report/check_report.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "check/check_summary.h"
#include "check/fragments.h"

namespace hexopal {

namespace {

// "exact patch test (9 x 9)", "tolerant patch test (9 x 9, tolerance 8)" or
// "correlation patch test (9 x 9, confidence 0.9)".
std::string patchLabel(const PatchFindings& p)
{
    // The bracket stays open here, so that a tolerance or confidence can still go inside it; the
    // return closes it.
    std::string label = std::string(patchMatchName(p.match)) + " patch test (" + std::to_string(p.width) + " x "
        + std::to_string(p.height);
    if (p.match == PatchMatch::Tolerant)
        label += ", tolerance " + std::to_string(p.tolerance);
    // The JSON library writes the shortest digits that read back as the same double: 0.9 stays
    // "0.9", where std::to_string would give "0.900000".
    if (p.match == PatchMatch::Correlation)
        label += ", confidence " + nlohmann::json(p.confidence).dump();
    return label + ")";
}

std::string scoreText(double score)
{
    // Four decimals, rounded: 0.98768 gives "0.9877". snprintf cuts off what does not fit the
    // buffer instead of writing past it.
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", score);
    return text;
}

// The score at the place and the best apart from it, and the pixels at the place.
std::string patchFindingsText(const CaptureCheck& c)
{
    // Needs c.patch to be set; checkLine calls this only after testing it.
    const PatchFindings& p = *c.patch;
    std::string text;
    if (p.match == PatchMatch::Correlation) {
        // With a count of zero, placesText has already said "at no place", so there is nothing to
        // divide into near and apart.
        if (c.count > 0)
            text += p.apart == 0 ? ", none apart from the place"
                                 : ", " + std::to_string(p.apart) + " apart from the place";
        text += p.scoreAtPlace ? "; score at the place " + scoreText(*p.scoreAtPlace) : "; no score at the place";
        text += p.bestElsewhere
            ? ", best elsewhere " + scoreText(*p.bestElsewhere) + " at " + pointText(p.bestElsewherePlace)
            : ", no place elsewhere";
    }
    // The pixel comparison is told only when the whole patch lies inside the capture. The width is
    // widened to 64 bits before the multiplication, so the product cannot overflow 32 bits.
    if (c.placeInside)
        text += "; at the place " + std::to_string(p.differingPixels) + " of "
            + std::to_string(std::int64_t{p.width} * p.height) + " pixels differ, largest channel difference "
            + std::to_string(c.largestDifference);
    return text;
}

std::string formLabel(const CaptureCheck& c)
{
    // Patch tests must be picked out first: their form keeps its default, Strict, and the switch
    // would label them as strict pixel tests.
    if (c.patch)
        return patchLabel(*c.patch);
    switch (c.form) {
    case TestForm::PointOnly:
        return "copied test without step";
    case TestForm::CopiedIf:
        return "copied test (step " + std::to_string(c.step) + ")";
    case TestForm::Strict:
        return "strict test " + strictTestLabel(c.step, c.tolerance);
    }
    // Reached only if the form holds a value outside the cases above; a form added to the enum
    // needs its own case, or its label comes out empty.
    return {};
}

std::string coloursText(const std::array<TColor, 9>& colours)
{
    std::string text;
    for (TColor colour : colours) {
        if (!text.empty())
            text += ' ';
        text += hashRgb(colour);
    }
    return text;
}

std::string placesText(const CaptureCheck& c)
{
    // Returning early keeps the colon and the empty list out of the line when the test passes
    // nowhere.
    if (c.count == 0)
        return "at no place";
    std::string text = "at " + std::to_string(c.count) + (c.count == 1 ? " place: " : " places: ");
    for (std::size_t i = 0; i < c.firstPlaces.size(); ++i)
        text += (i == 0 ? "" : ", ") + pointText(c.firstPlaces[i]);
    // count covers every place, while firstPlaces is cut at the listing limit: 12 places with 5
    // listed end in "and 7 more". The size is cast to signed to compare and subtract in the type
    // of count.
    if (c.count > static_cast<std::int64_t>(c.firstPlaces.size()))
        text += " and " + std::to_string(c.count - static_cast<std::int64_t>(c.firstPlaces.size())) + " more";
    return text;
}

// The ordered JSON type keeps keys as inserted, so x comes before y.
nlohmann::ordered_json pointJson(Point p) { return {{"x", p.x}, {"y", p.y}}; }

nlohmann::ordered_json coloursJson(const std::array<TColor, 9>& colours)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // A pixel outside the capture, held as -1, becomes null, so the list keeps nine entries and
    // the index still tells which point is meant. Both branches are made JSON values to give the
    // conditional one type.
    for (TColor colour : colours)
        list.push_back(colour < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(hashRgb(colour)));
    return list;
}

void addPatchJson(nlohmann::ordered_json& item, const PatchFindings& p)
{
    item["match"] = patchMatchName(p.match);
    item["patchSize"] = {{"width", p.width}, {"height", p.height}};
    item["pointInPatch"] = pointJson(p.point);
    // The two limits belong to one kind of match each, so an exact patch test gets neither key.
    if (p.match == PatchMatch::Tolerant)
        item["tolerance"] = p.tolerance;
    if (p.match == PatchMatch::Correlation)
        item["confidence"] = p.confidence;
}

} // namespace

std::string pointText(Point p)
{
    // Appended piece by piece: GCC 12 warns (wrongly) of overlap in "(" + string.
    std::string text(1, '(');
    text.append(std::to_string(p.x)).append(", ").append(std::to_string(p.y)).append(1, ')');
    return text;
}

CheckTotals totalsOf(const std::vector<CaptureCheck>& checks)
{
    CheckTotals totals;
    // The conditional picks the counter itself, and ++ raises it. The error comes first because
    // holds stays false in a check that could not run, which would otherwise count as failed.
    for (const CaptureCheck& c : checks)
        ++(c.error ? totals.errors : c.holds ? totals.passed : totals.failed);
    return totals;
}

std::string checkLine(const CaptureCheck& c)
{
    if (c.error)
        return "ERROR " + c.test + " against " + c.capture + ": " + *c.error;
    std::string line = (c.holds ? "PASS " : "FAIL ") + c.test + " against " + c.capture + ": " + formLabel(c)
        + ", expected " + expectationName(c.expectation) + " at " + pointText(c.place) + "; found ";
    const std::string capture = std::to_string(c.captureWidth) + " x " + std::to_string(c.captureHeight) + " capture, ";
    // A place outside the capture is told with its reason and the capture's size, instead of a
    // bare "not there". For a patch test it is the patch that must fit, so the picked point itself
    // may still lie inside.
    if (!c.placeInside)
        line += c.patch ? "not there, the patch there reaches outside the " + capture
                        : "not there, outside the " + capture;
    else
        line += c.atPlace ? "there, " : "not there, ";
    line += placesText(c);
    if (c.patch)
        return line + patchFindingsText(c);
    return line + "; colours expected " + coloursText(c.expected) + ", found " + coloursText(c.found)
        + ", largest channel difference " + std::to_string(c.largestDifference);
}

std::string closingLine(const CheckTotals& totals)
{
    // Checks that could not run are left out here; a caller that wants them told adds them, as the
    // HTML report does.
    return std::to_string(totals.passed) + " passed, " + std::to_string(totals.failed) + " failed";
}

std::string checksJson(const std::vector<CaptureCheck>& checks, const std::vector<std::string>& problems)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const CaptureCheck& c : checks) {
        nlohmann::ordered_json item;
        item["test"] = c.test;
        item["capture"] = c.capture;
        item["expected"] = expectationName(c.expectation);
        // An item with an error ends here, with the names, the expectation and the cause. Readers
        // must look for "error" before they ask for "holds".
        if (c.error) {
            item["error"] = *c.error;
            list.push_back(std::move(item));
            continue;
        }
        item["holds"] = c.holds;
        item["kind"] = c.patch ? "patch" : "pixel";
        if (c.patch) {
            addPatchJson(item, *c.patch);
        } else {
            item["form"] = testFormName(c.form);
            item["step"] = c.step;
            item["tolerance"] = c.tolerance;
        }
        item["place"] = pointJson(c.place);
        item["captureSize"] = {{"width", c.captureWidth}, {"height", c.captureHeight}};
        item["placeInside"] = c.placeInside;
        item["atPlace"] = c.atPlace;
        item["count"] = c.count;
        nlohmann::ordered_json places = nlohmann::ordered_json::array();
        for (Point p : c.firstPlaces)
            places.push_back(pointJson(p));
        item["firstPlaces"] = std::move(places);
        if (c.patch) {
            const PatchFindings& p = *c.patch;
            if (p.match == PatchMatch::Correlation) {
                item["apart"] = p.apart;
                // For correlation these keys are written even without a score, as null, so that a
                // missing score differs from a score of zero.
                item["scoreAtPlace"] = p.scoreAtPlace ? nlohmann::ordered_json(*p.scoreAtPlace) : nullptr;
                item["bestElsewhere"] = p.bestElsewhere ? nlohmann::ordered_json(*p.bestElsewhere) : nullptr;
                // The place means something only together with its score; without one it would
                // show a default point.
                item["bestElsewherePlace"] = p.bestElsewhere ? pointJson(p.bestElsewherePlace) : nullptr;
            }
            item["differingPixels"] = p.differingPixels;
        } else {
            item["expectedColours"] = coloursJson(c.expected);
            item["foundColours"] = coloursJson(c.found);
        }
        item["largestDifference"] = c.largestDifference;
        list.push_back(std::move(item));
    }
    const CheckTotals totals = totalsOf(checks);
    nlohmann::ordered_json root;
    root["checks"] = std::move(list);
    root["problems"] = problems;
    root["passed"] = totals.passed;
    root["failed"] = totals.failed;
    // Here an error is a check that could not run or a problem met before the checks: 2 such
    // checks and 1 problem give 3. The number can therefore exceed the items in "checks" that
    // carry an error.
    root["errors"] = totals.errors + static_cast<std::int64_t>(problems.size());
    // File names need not be UTF-8; a byte that is not is shown as U+FFFD.
    return root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::string escapeMarkup(std::string_view text)
{
    std::string escaped;
    // A lower bound, as no character becomes shorter; the string still grows when something is
    // replaced.
    escaped.reserve(text.size());
    // Each input character is looked at once, so the & of an entity just written is not escaped
    // again. Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole.
    for (char ch : text) {
        switch (ch) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            // Control characters other than tab and line feed are not allowed in XML 1.0.
            if (static_cast<unsigned char>(ch) < 0x20 && ch != '\t' && ch != '\n')
                escaped += '?';
            else
                escaped += ch;
        }
    }
    return escaped;
}

std::string junitXml(const std::vector<CaptureCheck>& checks, const std::vector<std::string>& problems)
{
    const CheckTotals totals = totalsOf(checks);
    const std::int64_t errors = totals.errors + static_cast<std::int64_t>(problems.size());
    // Must equal the number of testcase elements written below, one for each problem and one for
    // each check: 2 tests against 3 captures with 1 problem give 7.
    const std::int64_t cases = static_cast<std::int64_t>(checks.size() + problems.size());
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += "<testsuites tests=\"" + std::to_string(cases) + "\" failures=\"" + std::to_string(totals.failed)
        + "\" errors=\"" + std::to_string(errors) + "\">\n";
    xml += "  <testsuite name=\"hexopal-cli check\" tests=\"" + std::to_string(cases) + "\" failures=\""
        + std::to_string(totals.failed) + "\" errors=\"" + std::to_string(errors) + "\" skipped=\"0\">\n";
    for (const std::string& problem : problems)
        xml += "    <testcase classname=\"hexopal-cli\" name=\"reading the tests and captures\">\n"
               "      <error type=\"input\" message=\""
            + escapeMarkup(problem) + "\"/>\n    </testcase>\n";
    for (const CaptureCheck& c : checks) {
        xml += "    <testcase classname=\"" + escapeMarkup(c.test) + "\" name=\""
            + escapeMarkup(c.test + " against " + c.capture) + "\"";
        // The testcase tag is still open at this point, and each of the three branches closes it
        // and the element.
        if (c.error) {
            xml += ">\n      <error type=\"input\" message=\"" + escapeMarkup(*c.error) + "\"/>\n    </testcase>\n";
        } else if (!c.holds) {
            // Escaped once and used twice, as the attribute and as the element's text;
            // escapeMarkup covers quotes too, so the same text fits both.
            const std::string line = escapeMarkup(checkLine(c));
            xml += ">\n      <failure type=\"" + std::string(expectationName(c.expectation)) + "\" message=\"" + line
                + "\">" + line + "</failure>\n    </testcase>\n";
        } else {
            xml += ">\n      <system-out>" + escapeMarkup(checkLine(c)) + "</system-out>\n    </testcase>\n";
        }
    }
    xml += "  </testsuite>\n</testsuites>\n";
    return xml;
}

} // namespace hexopal
