// libwmf's headers define macros (U8, U16, U32) that clash with other libraries'
// names, so they are included only here.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <libwmf/api.h>
#include <libwmf/svg.h>
#include <string>
#include <string_view>
#include <vector>

#include "metafile_svg.h"

namespace {

// The library writes text in the metafile's 8-bit character set without saying so,
// passes control characters through and does not escape "&" and "<" in text, so
// its SVG is not always well-formed XML. Characters above 127 become references to
// the Latin-1 character of the same code, control characters become spaces, and
// the text of each text element is escaped.
void appendCharacters(std::string& out, std::string_view part, bool text)
{
    for (const char ch : part) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80)
            out += "&#" + std::to_string(c) + ";";
        else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            out += ' ';
        else if (text && c == '&')
            out += "&amp;";
        else if (text && c == '<')
            out += "&lt;";
        else if (text && c == '>')
            out += "&gt;";
        else
            out += ch;
    }
}

std::string wellFormed(std::string_view svg)
{
    std::string out;
    out.reserve(svg.size());
    std::size_t at = 0;
    while (at < svg.size()) {
        const std::size_t open = svg.find("<text", at);
        const std::size_t tagEnd = open == std::string_view::npos ? open : svg.find('>', open);
        if (tagEnd == std::string_view::npos) {
            appendCharacters(out, svg.substr(at), false);
            break;
        }
        appendCharacters(out, svg.substr(at, tagEnd + 1 - at), false);
        const std::size_t close = std::min(svg.find("</text>", tagEnd + 1), svg.size());
        appendCharacters(out, svg.substr(tagEnd + 1, close - tagEnd - 1), true);
        at = close;
    }
    return out;
}

// Plays the metafile into the library's SVG device.
std::string draw(std::vector<unsigned char>& contents, unsigned long flags, wmfAPI_Options& options)
{
    wmfAPI* api = nullptr;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api != nullptr)
            wmf_api_destroy(api);
        return {};
    }
    std::string svg;
    char* out = nullptr;
    unsigned long outLength = 0;
    wmfD_Rect bbox{};
    wmf_svg_t* device = WMF_SVG_GetData(api);
    if (wmf_mem_open(api, contents.data(), static_cast<long>(contents.size())) == wmf_E_None
        && wmf_scan(api, 0, &bbox) == wmf_E_None) {
        device->out = wmf_stream_create(api, nullptr);
        device->bbox = bbox;
        unsigned int width = 0;
        unsigned int height = 0;
        wmf_display_size(api, &width, &height, 96, 96);
        device->width = width;
        device->height = height;
        device->flags |= WMF_SVG_INLINE_IMAGES;
        if (device->out != nullptr && wmf_play(api, 0, &bbox) == wmf_E_None) {
            wmf_stream_destroy(api, device->out, &out, &outLength);
            device->out = nullptr;
            if (out != nullptr) {
                svg = wellFormed(std::string_view(out, outLength));
                wmf_free(api, out);
            }
        }
    }
    wmf_api_destroy(api);
    return svg;
}

} // namespace

std::string wmfToSvg(std::span<const std::uint8_t> bytes, std::string* errors)
{
    std::vector<unsigned char> contents(bytes.begin(), bytes.end());
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    // The library's error reports go to memory when they are asked for, else nowhere.
    char* log = nullptr;
    std::size_t logLength = 0;
    options.error_out = errors != nullptr ? open_memstream(&log, &logLength) : nullptr;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_DEBUG
        | (options.error_out != nullptr ? WMF_OPT_LOG_ERROR : WMF_OPT_NO_ERROR);
    const std::string svg = draw(contents, flags, options);
    if (options.error_out != nullptr) {
        std::fclose(options.error_out);
        errors->assign(log, logLength);
        std::free(log);
    }
    return svg;
}
