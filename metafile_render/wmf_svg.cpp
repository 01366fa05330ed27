// libwmf's headers define macros (U8, U16, U32) that clash with other libraries'
// names, so they are included only here.
#include <cstdio>
#include <libwmf/api.h>
#include <libwmf/svg.h>
#include <vector>

#include "metafile_svg.h"

std::string wmfToSvg(std::span<const std::uint8_t> bytes)
{
    std::vector<unsigned char> contents(bytes.begin(), bytes.end());
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    wmfAPI* api = nullptr;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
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
            if (out != nullptr)
                svg.assign(out, outLength);
        }
    }
    wmf_api_destroy(api);
    return svg;
}
