// Why the Windows metafile library failed, asked only after it failed on a file:
// two tiny metafiles of the helper's own, a rectangle and a line of text, and the
// library's own error report tell a library that draws nothing from one that
// finds no font.
#include <algorithm>
#include <string>
#include <vector>

#include "metafile_svg.h"

namespace {

// Each record: its function, then its parameters; the size is added.
constexpr std::uint16_t kRectangle[] = {0x041B, 90, 90, 10, 10};
// A 20-pixel "Arial" (the face name's bytes in 16-bit words), chosen, then "Hi" at (10, 10).
constexpr std::uint16_t kFont[] = {0x02FB, 0xFFEC, 0, 0, 0, 400, 0, 0, 0, 0, 0x7241, 0x6169, 0x006C};
constexpr std::uint16_t kSelectFont[] = {0x012D, 0};
constexpr std::uint16_t kText[] = {0x0521, 2, 0x6948, 10, 10};

struct Words {
    std::vector<std::uint16_t> words;
    std::uint32_t largest = 0;

    void u32(std::uint32_t v)
    {
        words.push_back(static_cast<std::uint16_t>(v));
        words.push_back(static_cast<std::uint16_t>(v >> 16));
    }
    template <std::size_t N> void record(const std::uint16_t (&r)[N])
    {
        u32(static_cast<std::uint32_t>(N + 2));
        words.insert(words.end(), r, r + N);
        largest = std::max(largest, static_cast<std::uint32_t>(N + 2));
    }
};

// A memory metafile of 100 x 100 logical units holding the records.
template <typename... Records> std::vector<std::uint8_t> metafile(std::uint16_t objects, const Records&... records)
{
    Words body;
    constexpr std::uint16_t windowOrigin[] = {0x020B, 0, 0};
    constexpr std::uint16_t windowExtent[] = {0x020C, 100, 100};
    constexpr std::uint16_t end[] = {0x0000};
    body.record(windowOrigin);
    body.record(windowExtent);
    (body.record(records), ...);
    body.record(end);
    Words file;
    file.words = {1, 9, 0x0300};
    file.u32(static_cast<std::uint32_t>(9 + body.words.size()));
    file.words.push_back(objects);
    file.u32(body.largest);
    file.words.push_back(0);
    file.words.insert(file.words.end(), body.words.begin(), body.words.end());
    std::vector<std::uint8_t> bytes;
    for (const std::uint16_t w : file.words) {
        bytes.push_back(static_cast<std::uint8_t>(w));
        bytes.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    return bytes;
}

} // namespace

WmfTrouble wmfLibraryTrouble()
{
    // The library maps its fonts before it draws anything, so a library without
    // fonts fails even on the rectangle; its error report says why.
    std::string errors;
    if (wmfToSvg(metafile(0, kRectangle), &errors).empty())
        return errors.find("font") != std::string::npos ? WmfTrouble::NoFonts : WmfTrouble::CannotDraw;
    if (wmfToSvg(metafile(1, kFont, kSelectFont, kText)).empty())
        return WmfTrouble::NoFonts;
    return WmfTrouble::None;
}
