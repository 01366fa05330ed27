#include "report/html_report.h"

#include <array>

#include "check/fragments.h"
#include "formats/bmp_codec.h"
#include "formats/png_codec.h"
#include "report/check_report.h"
#include "snippets/neighbourhood.h"

namespace hexopal {

namespace {

constexpr int kMagnified = 8;
constexpr int kOthersMagnified = 4;

// The nine colours in the order they lie: c1 c2 c3, c4 centre c5, c6 c7 c8.
constexpr std::array<std::size_t, 9> kGridOrder{1, 2, 3, 4, 0, 5, 6, 7, 8};
constexpr std::array<const char*, 9> kPointNames{"centre", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8"};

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
    if (const Result<std::vector<std::uint8_t>> png = encodePng(bitmap))
        return "data:image/png;base64," + base64(*png);
#endif
    return "data:image/bmp;base64," + base64(encodeBmp(bitmap));
}

std::string swatches(const std::array<TColor, 9>& colours, const char* caption)
{
    std::string html = "<figure><div class=\"grid\">";
    for (std::size_t i : kGridOrder) {
        const std::string text = hashRgb(colours[i]);
        const std::string centre = i == 0 ? " centre" : "";
        if (colours[i] < 0)
            html += "<div class=\"sw none" + centre + "\" title=\"" + kPointNames[i] + ": outside\"></div>";
        else
            html += "<div class=\"sw" + centre + "\" style=\"background:" + text + "\" title=\"" + kPointNames[i] + ": "
                + text + "\"></div>";
    }
    return html + "</div><figcaption>" + caption + "</figcaption></figure>";
}

// The capture around a point, magnified, inside a frame as large as the whole reach
// (which a crop at the capture's edge does not fill), with marks at the given points.
std::string magnified(const CaptureCrop& crop, Point centre, int reach, int scale, const std::vector<Point>& marks)
{
    const int side = (2 * reach + 1) * scale;
    const int left = centre.x - reach;
    const int top = centre.y - reach;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(side) + "\" height=\""
        + std::to_string(side) + "\" viewBox=\"0 0 " + std::to_string(side) + " " + std::to_string(side)
        + "\"><rect width=\"100%\" height=\"100%\" fill=\"#ddd\"/>";
    svg += "<image x=\"" + std::to_string((crop.rect.left - left) * scale) + "\" y=\""
        + std::to_string((crop.rect.top - top) * scale) + "\" width=\"" + std::to_string(crop.rect.width() * scale)
        + "\" height=\"" + std::to_string(crop.rect.height() * scale) + "\" preserveAspectRatio=\"none\" href=\""
        + pictureUri(crop.pixels) + "\"/>";
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const int x = (marks[i].x - left) * scale;
        const int y = (marks[i].y - top) * scale;
        // Two outlines, black inside white, show on any colour.
        for (const char* colour : {"#fff", "#000"}) {
            const int inset = colour[1] == 'f' ? 0 : 1;
            svg += "<rect x=\"" + std::to_string(x - 1 + inset) + "\" y=\"" + std::to_string(y - 1 + inset)
                + "\" width=\"" + std::to_string(scale + 2 - 2 * inset) + "\" height=\""
                + std::to_string(scale + 2 - 2 * inset) + "\" fill=\"none\" stroke=\"" + colour
                + "\" stroke-width=\"1\"/>";
        }
    }
    return svg + "</svg>";
}

std::string section(const CaptureCheck& c)
{
    const std::string title = escapeMarkup(c.test + " against " + c.capture);
    if (c.error)
        return "<section class=\"error\"><h2>ERROR " + title + "</h2><p class=\"line\">" + escapeMarkup(*c.error)
            + "</p></section>\n";
    std::string html = std::string("<section class=\"") + (c.holds ? "pass" : "fail") + "\"><h2>"
        + (c.holds ? "PASS " : "FAIL ") + title + "</h2><p class=\"line\">" + escapeMarkup(checkLine(c))
        + "</p><div class=\"row\">";
    html += swatches(c.expected, "expected");
    html += swatches(c.found, ("found, largest channel difference " + std::to_string(c.largestDifference)).c_str());
    const int reach = c.step + kCropMargin;
    if (c.aroundPlace) {
        html += "<figure><img class=\"px\" alt=\"capture at 1x\" src=\"" + pictureUri(c.aroundPlace->pixels)
            + "\"><figcaption>1x</figcaption></figure>";
        std::vector<Point> probes{c.place};
        for (Point p : stepNeighbours(c.place, c.step))
            probes.push_back(p);
        html += "<figure>" + magnified(*c.aroundPlace, c.place, reach, kMagnified, probes) + "<figcaption>"
            + std::to_string(kMagnified) + "x around " + pointText(c.place)
            + ", the probe points marked</figcaption></figure>";
    }
    html += "</div>";
    if (!c.placeInside)
        html += "<p>The place " + pointText(c.place) + " lies outside the " + std::to_string(c.captureWidth) + " x "
            + std::to_string(c.captureHeight) + " capture.</p>";
    std::vector<Point> others;
    for (Point p : c.firstPlaces)
        if (!(p == c.place && c.atPlace))
            others.push_back(p);
    if (!others.empty()) {
        const std::int64_t elsewhere = c.count - (c.atPlace ? 1 : 0);
        html += "<p>Passes at " + std::to_string(elsewhere) + (elsewhere == 1 ? " other place" : " other places")
            + ", the first of them:";
        for (Point p : others)
            html.append(1, ' ').append(pointText(p));
        html += "</p><div class=\"row\">";
        for (const CaptureCrop& crop : c.aroundOthers)
            html += "<figure>" + magnified(crop, crop.centre, reach, kOthersMagnified, {crop.centre}) + "<figcaption>"
                + pointText(crop.centre) + "</figcaption></figure>";
        html += "</div>";
    }
    return html + "</section>\n";
}

} // namespace

std::string base64(std::span<const std::uint8_t> bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        text += {kDigits[v >> 18], kDigits[(v >> 12) & 63], kDigits[(v >> 6) & 63], kDigits[v & 63]};
    }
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
