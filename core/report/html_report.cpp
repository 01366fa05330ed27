/*
 * Builds one HTML page of all checks, with styles and pictures embedded so that it needs no other
 * files. htmlReport writes the totals, then the problems, then a section for each check. A section
 * shows the line from checkLine, the expected and found colours or patch, and magnified views of
 * the crops kept in the check. Drawing works in the capture's pixels: magnified takes a frame, a
 * crop and marks in those coordinates and turns them into screen pixels by one scale. Without kept
 * crops the text and the expected side still appear.
 */
#include "report/html_report.h"

#include <algorithm>
#include <array>
#include <optional>

#include "check/fragments.h"
#include "formats/bmp_codec.h"
#include "formats/png_codec.h"
#include "report/check_report.h"
#include "snippets/neighbourhood.h"

namespace hexopal {

namespace {

// The fixed magnification of a pixel test's main view, and the upper limit of scaleFor.
constexpr int kMagnified = 8;
constexpr int kOthersMagnified = 4;

// The nine colours in the order they lie: c1 c2 c3, c4 centre c5, c6 c7 c8.
constexpr std::array<std::size_t, 9> kGridOrder{1, 2, 3, 4, 0, 5, 6, 7, 8};
// Indexed like the colour arrays, centre first, and not by position in the grid.
constexpr std::array<const char*, 9> kPointNames{"centre", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8"};

// Placed in the page's head by htmlReport. The class names must match those that section, swatches
// and htmlReport write.
constexpr const char* kStyle = R"(body{font-family:sans-serif;margin:1.5em;color:#222;background:#fff}
h1{font-size:1.4em}h2{font-size:1.05em;margin:0 0 .4em}
section{border:1px solid #ccc;border-left:.5em solid #888;padding:.8em 1em;margin:1em 0}
section.pass{border-left-color:#2a8a3a}section.fail{border-left-color:#c62828}section.error{border-left-color:#e08a00}
.line{font-family:monospace;font-size:.85em;word-break:break-all;color:#444}
.row{display:flex;flex-wrap:wrap;gap:1.5em;align-items:flex-start}
figure{margin:0}figcaption{font-size:.8em;color:#555;margin-top:.3em}
.grid{display:grid;grid-template-columns:repeat(3,2.2em);gap:2px}
.sw{width:2.2em;height:2.2em;border:1px solid #999;box-sizing:border-box}
.none{background:repeating-linear-gradient(45deg,#fff,#fff 3px,#bbb 3px,#bbb 6px)}
.centre{outline:2px solid #000;outline-offset:1px}
img.px,svg image{image-rendering:pixelated}
.totals{font-size:1.1em;font-weight:bold})";

std::string pictureUri(const Bitmap& bitmap)
{
#if HEXOPAL_HAVE_PNG
    // Falls through to BMP when the encoder reports an error, so a picture is embedded either way;
    // builds without PNG support go straight there.
    if (const Result<std::vector<std::uint8_t>> png = encodePng(bitmap))
        return "data:image/png;base64," + base64(*png);
#endif
    return "data:image/bmp;base64," + base64(encodeBmp(bitmap));
}

std::string swatches(const std::array<TColor, 9>& colours, const char* caption)
{
    std::string html = "<figure><div class=\"grid\">";
    // i is the index into the colours, taken in grid order, so the fifth cell drawn has i equal to
    // 0 and is the centre.
    for (std::size_t i : kGridOrder) {
        const std::string text = hashRgb(colours[i]);
        const std::string centre = i == 0 ? " centre" : "";
        // A negative colour was outside the capture and has no value to paint, so the cell gets
        // the hatched class and the tooltip "outside".
        if (colours[i] < 0)
            html += "<div class=\"sw none" + centre + "\" title=\"" + kPointNames[i] + ": outside\"></div>";
        else
            html += "<div class=\"sw" + centre + "\" style=\"background:" + text + "\" title=\"" + kPointNames[i] + ": "
                + text + "\"></div>";
    }
    return html + "</div><figcaption>" + caption + "</figcaption></figure>";
}

// A rectangle outlined twice, black inside white, so that it shows on any colour.
std::string outline(int x, int y, int width, int height)
{
    std::string svg;
    for (const char* colour : {"#fff", "#000"}) {
        // The second character tells white from black. For an 8 x 8 cell at (16, 24), white runs
        // at (15, 23) with size 10 x 10 and black at (16, 24) with size 8 x 8.
        const int inset = colour[1] == 'f' ? 0 : 1;
        svg += "<rect x=\"" + std::to_string(x - 1 + inset) + "\" y=\"" + std::to_string(y - 1 + inset) + "\" width=\""
            + std::to_string(width + 2 - 2 * inset) + "\" height=\"" + std::to_string(height + 2 - 2 * inset)
            + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"1\"/>";
    }
    return svg;
}

// A picture of part of the capture, magnified, inside a frame (which a crop at the
// capture's edge does not fill), with marks at the given points and an outline around
// the given rectangle, both in the capture's pixels.
std::string magnified(const CaptureCrop& crop, Rect frame, int scale, const std::vector<Point>& marks,
                      std::optional<Rect> outlined = std::nullopt)
{
    // The size comes from the frame and not from the crop, so views with equal frames and scale
    // line up even where the capture ends.
    const int width = frame.width() * scale;
    const int height = frame.height() * scale;
    const int left = frame.left;
    const int top = frame.top;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\""
        + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height)
        + "\"><rect width=\"100%\" height=\"100%\" fill=\"#ddd\"/>";
    // The crop is placed by its offset from the frame. With the frame's left at -10, the crop's at
    // 0 and scale 8, the picture starts at x = 80 and the grey ground shows before it. A crop
    // larger than the frame gets a negative offset, and the part beyond the frame is not seen.
    svg += "<image x=\"" + std::to_string((crop.rect.left - left) * scale) + "\" y=\""
        + std::to_string((crop.rect.top - top) * scale) + "\" width=\"" + std::to_string(crop.rect.width() * scale)
        + "\" height=\"" + std::to_string(crop.rect.height() * scale) + "\" preserveAspectRatio=\"none\" href=\""
        + pictureUri(crop.pixels) + "\"/>";
    for (Point mark : marks)
        svg += outline((mark.x - left) * scale, (mark.y - top) * scale, scale, scale);
    if (outlined)
        svg += outline((outlined->left - left) * scale, (outlined->top - top) * scale, outlined->width() * scale,
                       outlined->height() * scale);
    return svg + "</svg>";
}

// The square of the reach around a point.
Rect around(Point centre, int reach)
{
    // Right and bottom are exclusive, hence the + 1: a reach of 12 gives 25 pixels across with the
    // point in the middle.
    return {centre.x - reach, centre.y - reach, centre.x + reach + 1, centre.y + reach + 1};
}

// A magnification that shows a frame of this many pixels across in about 260 screen
// pixels, at 1 to 8 times.
int scaleFor(int side) { return std::clamp(260 / std::max(side, 1), 1, kMagnified); }

// The patch as the test expects it beside the capture where the patch lies with the
// pick at the place, at one magnification, the pick marked in each.
std::string patchFigures(const CaptureCheck& c)
{
    const PatchFindings& p = *c.patch;
    // The longer side decides, so the whole patch fits: 9 pixels give the limit of 8, 100 give 2,
    // and 300 would give 0 but are held at 1.
    const int scale = scaleFor(std::max(p.width, p.height));
    // The patch is treated as a crop of itself with its corner at (0, 0), so the picked point can
    // serve as a mark without conversion.
    const Rect own{0, 0, p.width, p.height};
    std::string html = "<figure>" + magnified(CaptureCrop{p.point, own, p.pixels}, own, scale, {p.point})
        + "<figcaption>the patch, " + std::to_string(p.width) + " x " + std::to_string(p.height)
        + "</figcaption></figure>";
    if (c.aroundPlace) {
        // The place is where the picked point lies, so the patch's corner is found by stepping
        // back: place (120, 48) with pick (4, 4) gives (116, 44).
        const Point corner{c.place.x - p.point.x, c.place.y - p.point.y};
        const Rect there{corner.x, corner.y, corner.x + p.width, corner.y + p.height};
        html += "<figure>" + magnified(*c.aroundPlace, there, scale, {c.place}) + "<figcaption>found at "
            + pointText(c.place);
        if (c.placeInside)
            html += ", largest channel difference " + std::to_string(c.largestDifference);
        html += "</figcaption></figure>";
    }
    return html;
}

// The patch's place around a place where the test passes, as a pick point.
std::optional<Rect> patchPlace(const CaptureCheck& c, Point at)
{
    // A pixel test has no patch to outline, and magnified draws no outline for an empty value.
    if (!c.patch)
        return std::nullopt;
    const Point corner{at.x - c.patch->point.x, at.y - c.patch->point.y};
    return Rect{corner.x, corner.y, corner.x + c.patch->width, corner.y + c.patch->height};
}

std::string section(const CaptureCheck& c)
{
    const std::string title = escapeMarkup(c.test + " against " + c.capture);
    // Must come before cropReach and checkLine's results are used, since a check with an error has
    // no place, colours or crops to show.
    if (c.error)
        return "<section class=\"error\"><h2>ERROR " + title + "</h2><p class=\"line\">" + escapeMarkup(*c.error)
            + "</p></section>\n";
    std::string html = std::string("<section class=\"") + (c.holds ? "pass" : "fail") + "\"><h2>"
        + (c.holds ? "PASS " : "FAIL ") + title + "</h2><p class=\"line\">" + escapeMarkup(checkLine(c))
        + "</p><div class=\"row\">";
    const int reach = cropReach(c);
    if (c.patch) {
        html += patchFigures(c);
    } else {
        html += swatches(c.expected, "expected");
        // The temporary caption string lives until the call to swatches has returned, which has
        // copied it into the HTML by then.
        html += swatches(c.found, ("found, largest channel difference " + std::to_string(c.largestDifference)).c_str());
    }
    if (c.aroundPlace) {
        html += "<figure><img class=\"px\" alt=\"capture at 1x\" src=\"" + pictureUri(c.aroundPlace->pixels)
            + "\"><figcaption>1x</figcaption></figure>";
        if (c.patch) {
            // The same width as the square from around, so the magnification suits the frame drawn
            // with it.
            const int scale = scaleFor(2 * reach + 1);
            html += "<figure>"
                + magnified(*c.aroundPlace, around(c.place, reach), scale, {c.place}, patchPlace(c, c.place))
                + "<figcaption>" + std::to_string(scale) + "x around " + pointText(c.place)
                + ", the patch's place outlined</figcaption></figure>";
        } else {
            // The centre and its eight neighbours at the test's step, the points whose colours the
            // swatches show.
            std::vector<Point> probes{c.place};
            for (Point p : stepNeighbours(c.place, c.step))
                probes.push_back(p);
            html += "<figure>" + magnified(*c.aroundPlace, around(c.place, reach), kMagnified, probes) + "<figcaption>"
                + std::to_string(kMagnified) + "x around " + pointText(c.place)
                + ", the probe points marked</figcaption></figure>";
        }
    }
    html += "</div>";
    if (!c.placeInside)
        html += "<p>The place " + pointText(c.place) + " lies outside the " + std::to_string(c.captureWidth) + " x "
            + std::to_string(c.captureHeight) + " capture.</p>";
    std::vector<Point> others;
    // The test's own place is shown above already, so only the other places are kept for this
    // part.
    for (Point p : c.firstPlaces)
        if (!(p == c.place && c.atPlace))
            others.push_back(p);
    if (!others.empty()) {
        // Counted from all places and not from the listed ones: a count of 12 that includes the
        // place gives 11, though fewer may be listed.
        const std::int64_t elsewhere = c.count - (c.atPlace ? 1 : 0);
        html += "<p>Passes at " + std::to_string(elsewhere) + (elsewhere == 1 ? " other place" : " other places")
            + ", the first of them:";
        for (Point p : others)
            html.append(1, ' ').append(pointText(p));
        html += "</p><div class=\"row\">";
        // Patch views shrink with the reach but stay at 4 times or below: a reach of 12 gives 4, a
        // reach of 60 makes 121 pixels across and gives 2.
        const int scale = c.patch ? std::min(scaleFor(2 * reach + 1), kOthersMagnified) : kOthersMagnified;
        for (const CaptureCrop& crop : c.aroundOthers)
            html += "<figure>"
                + magnified(crop, around(crop.centre, reach), scale, {crop.centre}, patchPlace(c, crop.centre))
                + "<figcaption>" + pointText(crop.centre) + "</figcaption></figure>";
        html += "</div>";
    }
    return html + "</section>\n";
}

} // namespace

std::string base64(std::span<const std::uint8_t> bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Four characters for each started group of three bytes: 5 bytes need 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Adding to i, instead of subtracting 3 from the size, avoids the unsigned wrap-around for
    // inputs of fewer than three bytes.
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        text += {kDigits[v >> 18], kDigits[(v >> 12) & 63], kDigits[(v >> 6) & 63], kDigits[v & 63]};
    }
    // One byte left gives two digits and "==", two give three digits and "=". The single byte 0x4D
    // becomes "TQ==": its upper six bits are 19, and the lower two, filled up with zeros, are 16.
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        const std::uint32_t v = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        text += {kDigits[v >> 18], kDigits[(v >> 12) & 63], rest == 2 ? kDigits[(v >> 6) & 63] : '=', '='};
    }
    return text;
}

std::string htmlReport(const std::vector<CaptureCheck>& checks, const std::vector<std::string>& problems)
{
    const CheckTotals totals = totalsOf(checks);
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Hexopal checks: "
        + closingLine(totals) + "</title><style>" + kStyle + "</style></head><body>\n<h1>Hexopal checks</h1>\n";
    // Checks that could not run and problems are told as one number, and only when there are some,
    // since closingLine leaves them out.
    html += "<p class=\"totals\">" + closingLine(totals)
        + (totals.errors + static_cast<std::int64_t>(problems.size()) > 0
               ? ", " + std::to_string(totals.errors + static_cast<std::int64_t>(problems.size())) + " not checked"
               : "")
        + "</p>\n";
    for (const std::string& problem : problems)
        html += "<section class=\"error\"><h2>ERROR</h2><p class=\"line\">" + escapeMarkup(problem)
            + "</p></section>\n";
    for (const CaptureCheck& c : checks)
        html += section(c);
    return html + "</body></html>\n";
}

} // namespace hexopal
