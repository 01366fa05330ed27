#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "base/byte_view.h"
#include "base/messages.h"
#include "formats/metafile_check.h"
#include "formats/metafile_dib.h"

namespace hexopal {

namespace {

enum : std::uint32_t {
    EmrHeader = 1,
    EmrPolyBezier = 2,
    EmrPolyLineTo = 6,
    EmrPolyPolyline = 7,
    EmrPolyPolygon = 8,
    EmrEof = 14,
    EmrSaveDc = 33,
    EmrRestoreDc = 34,
    EmrSelectObject = 37,
    EmrCreatePen = 38,
    EmrCreateBrushIndirect = 39,
    EmrDeleteObject = 40,
    EmrSelectPalette = 48,
    EmrCreatePalette = 49,
    EmrSetPaletteEntries = 50,
    EmrPolyDraw = 56,
    EmrGdiComment = 70,
    EmrFillRgn = 71,
    EmrFrameRgn = 72,
    EmrInvertRgn = 73,
    EmrPaintRgn = 74,
    EmrExtSelectClipRgn = 75,
    EmrBitBlt = 76,
    EmrStretchBlt = 77,
    EmrMaskBlt = 78,
    EmrPlgBlt = 79,
    EmrSetDiBitsToDevice = 80,
    EmrStretchDiBits = 81,
    EmrExtCreateFontIndirectW = 82,
    EmrExtTextOutA = 83,
    EmrExtTextOutW = 84,
    EmrPolyBezier16 = 85,
    EmrPolyLineTo16 = 89,
    EmrPolyPolyline16 = 90,
    EmrPolyPolygon16 = 91,
    EmrPolyDraw16 = 92,
    EmrCreateMonoBrush = 93,
    EmrCreateDibPatternBrushPt = 94,
    EmrExtCreatePen = 95,
    EmrCreateColorSpace = 99,
    EmrSmallTextOut = 108,
    EmrAlphaBlend = 114,
    EmrTransparentBlt = 116,
    EmrCreateColorSpaceW = 122,
};

constexpr std::uint32_t kLastRecordType = 122;
constexpr std::uint64_t kHeaderSize = 88;
constexpr std::uint32_t kSignature = 0x464D4520; // " EMF"
constexpr std::uint32_t kEmfPlusSignature = 0x2B464D45; // "EMF+"
constexpr std::uint32_t kStockObject = 0x80000000;

// The smallest size of records whose fixed part is more than type and size.
struct MinimumSize {
    std::uint32_t type;
    std::uint32_t size;
};
// clang-format off
constexpr std::array<MinimumSize, 82> kMinimumSizes{{
    {2, 28}, {3, 28}, {4, 28}, {5, 28}, {6, 28}, {7, 32}, {8, 32}, {9, 16}, {10, 16}, {11, 16}, {12, 16},
    {13, 16}, {14, 20}, {15, 20}, {16, 12}, {17, 12}, {18, 12}, {19, 12}, {20, 12}, {21, 12}, {22, 12},
    {23, 32}, {24, 12}, {25, 12}, {26, 16}, {27, 16}, {29, 24}, {30, 24}, {31, 24}, {32, 24}, {34, 12},
    {35, 32}, {36, 36}, {37, 12}, {38, 28}, {39, 24}, {40, 12}, {41, 28}, {42, 24}, {43, 24}, {44, 32},
    {45, 40}, {46, 40}, {47, 40}, {48, 12}, {49, 16}, {50, 20}, {53, 24}, {54, 16}, {55, 40}, {56, 28},
    {70, 12}, {71, 32}, {72, 40}, {73, 28}, {74, 28}, {75, 16}, {76, 100}, {77, 108}, {78, 128}, {79, 140},
    {80, 76}, {81, 80}, {82, 104}, {83, 76}, {84, 76}, {85, 28}, {86, 28}, {87, 28}, {88, 28}, {89, 28},
    {90, 32}, {91, 32}, {92, 28}, {93, 32}, {94, 32},
    {95, 52}, {99, 12}, {108, 36}, {114, 108}, {116, 108}, {122, 12},
}};
// clang-format on

std::uint32_t minimumSize(std::uint32_t type)
{
    for (const MinimumSize& m : kMinimumSizes)
        if (m.type == type)
            return m.size;
    return 8;
}

// Where a record keeps the header and the pixels of a bitmap: offsets of the four
// fields offBmi, cbBmi, offBits, cbBits.
struct BitmapFields {
    std::uint32_t type;
    std::uint32_t at;
};
constexpr std::array<BitmapFields, 13> kBitmapFields{{
    {EmrBitBlt, 84},
    {EmrStretchBlt, 84},
    {EmrMaskBlt, 84},
    {EmrMaskBlt, 112},
    {EmrPlgBlt, 96},
    {EmrPlgBlt, 124},
    {EmrSetDiBitsToDevice, 48},
    {EmrStretchDiBits, 48},
    {EmrAlphaBlend, 84},
    {EmrTransparentBlt, 84},
    {EmrCreateMonoBrush, 16},
    {EmrCreateDibPatternBrushPt, 16},
    {EmrExtCreatePen, 12},
}};

// Records that create an object in the table at the index in their first field.
constexpr std::array<std::uint32_t, 9> kCreatesObject{
    EmrCreatePen,         EmrCreateBrushIndirect,     EmrCreatePalette, EmrExtCreateFontIndirectW,
    EmrCreateMonoBrush,   EmrCreateDibPatternBrushPt, EmrExtCreatePen,  EmrCreateColorSpace,
    EmrCreateColorSpaceW,
};

bool isPolyOf32(std::uint32_t t) { return t >= EmrPolyBezier && t <= EmrPolyLineTo; }
bool isPolyOf16(std::uint32_t t) { return t >= EmrPolyBezier16 && t <= EmrPolyLineTo16; }

class EmfChecker {
public:
    explicit EmfChecker(std::uint32_t handles) : handles_(handles) { }

    // r holds the whole record.
    bool record(const ByteView& r, std::uint32_t type);

private:
    bool points(const ByteView& r, std::uint32_t type) const;
    bool polyPoints(const ByteView& r, std::uint32_t type) const;
    bool text(const ByteView& r, std::uint32_t type) const;
    bool smallText(const ByteView& r) const;
    bool bitmaps(const ByteView& r, std::uint32_t type) const;
    bool region(const ByteView& r, std::uint64_t sizeAt, std::uint64_t dataAt) const;
    bool comment(const ByteView& r) const;
    bool objectIndex(const ByteView& r, std::uint32_t type) const;
    bool palette(const ByteView& r, std::uint32_t type) const;
    bool restore(const ByteView& r);

    std::uint32_t handles_;
    std::int64_t savedStates_ = 0;
};

bool EmfChecker::points(const ByteView& r, std::uint32_t type) const
{
    // The number of points is at 24 in every record read here.
    if (isPolyOf32(type))
        return r.has(28, std::uint64_t{r.u32(24)} * 8);
    if (isPolyOf16(type))
        return r.has(28, std::uint64_t{r.u32(24)} * 4);
    if (type == EmrPolyDraw)
        return r.has(28, std::uint64_t{r.u32(24)} * 9);
    if (type == EmrPolyDraw16)
        return r.has(28, std::uint64_t{r.u32(24)} * 5);
    return true;
}

// Polygons and polylines: the counts of every figure, then the points; the counts
// must add up to the number of points.
bool EmfChecker::polyPoints(const ByteView& r, std::uint32_t type) const
{
    const std::uint64_t figures = r.u32(24);
    const std::uint64_t total = r.u32(28);
    const std::uint64_t pointSize = type == EmrPolyPolyline || type == EmrPolyPolygon ? 8 : 4;
    if (!r.has(32, figures * 4) || !r.has(32 + figures * 4, total * pointSize))
        return false;
    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i < figures; ++i)
        sum += r.u32(32 + i * 4);
    return sum == total;
}

bool EmfChecker::text(const ByteView& r, std::uint32_t type) const
{
    const std::uint64_t chars = r.u32(44);
    const std::uint64_t stringAt = r.u32(48);
    const std::uint32_t options = r.u32(52);
    const std::uint64_t dxAt = r.u32(72);
    const std::uint64_t charSize = type == EmrExtTextOutW ? 2 : 1;
    if (chars == 0)
        return true;
    if (stringAt < 76 || !r.has(stringAt, chars * charSize))
        return false;
    const std::uint64_t dxSize = (options & 0x2000) != 0 ? 8 : 4; // ETO_PDY: x and y for each character
    return dxAt == 0 || (dxAt >= 76 && r.has(dxAt, chars * dxSize));
}

bool EmfChecker::smallText(const ByteView& r) const
{
    const std::uint64_t chars = r.u32(16);
    const std::uint32_t options = r.u32(20);
    const std::uint64_t clip = (options & 0x100) != 0 ? 0 : 16; // ETO_NO_RECT
    const std::uint64_t charSize = (options & 0x200) != 0 ? 1 : 2; // ETO_SMALL_CHARS
    return r.has(36 + clip, chars * charSize);
}

bool EmfChecker::bitmaps(const ByteView& r, std::uint32_t type) const
{
    for (const BitmapFields& f : kBitmapFields) {
        if (f.type != type)
            continue;
        const std::uint64_t bmiAt = r.u32(f.at);
        const std::uint64_t bmiSize = r.u32(f.at + 4);
        const std::uint64_t bitsAt = r.u32(f.at + 8);
        const std::uint64_t bitsSize = r.u32(f.at + 12);
        if (bmiSize == 0 && bitsSize == 0)
            continue; // no source bitmap: the operation uses the brush only
        if (!r.has(bmiAt, bmiSize) || !r.has(bitsAt, bitsSize) || bmiAt < f.at + 16)
            return false;
        if (!plausibleDib(ByteView(r.sub(bmiAt, bmiSize)), bitsSize))
            return false;
    }
    return true;
}

// Region data: a 32-byte header, then as many rectangles as it counts.
bool EmfChecker::region(const ByteView& r, std::uint64_t sizeAt, std::uint64_t dataAt) const
{
    const std::uint64_t size = r.u32(sizeAt);
    if (size == 0)
        return true;
    if (!r.has(dataAt, size) || size < 32)
        return false;
    const std::uint64_t rectangles = r.u32(dataAt + 8);
    return rectangles * 16 <= size - 32;
}

// A comment may carry EMF+ records, which must lie inside it, one after another.
bool EmfChecker::comment(const ByteView& r) const
{
    const std::uint64_t dataSize = r.u32(8);
    if (!r.has(12, dataSize))
        return false;
    if (dataSize < 4 || r.u32(12) != kEmfPlusSignature)
        return true;
    const std::uint64_t end = 12 + dataSize;
    std::uint64_t at = 16;
    while (at < end) {
        if (end - at < 12)
            return false;
        const std::uint64_t size = r.u32(at + 4);
        const std::uint64_t payload = r.u32(at + 8);
        if (size < 12 || size % 4 != 0 || size > end - at || payload > size - 12)
            return false;
        at += size;
    }
    return true;
}

bool EmfChecker::objectIndex(const ByteView& r, std::uint32_t type) const
{
    const bool creates = std::find(kCreatesObject.begin(), kCreatesObject.end(), type) != kCreatesObject.end();
    const bool uses = type == EmrSelectObject || type == EmrDeleteObject || type == EmrSelectPalette;
    if (!creates && !uses)
        return true;
    const std::uint32_t index = r.u32(8);
    if (uses && (index & kStockObject) != 0)
        return true;
    // Index 0 stands for the metafile itself.
    return index != 0 && index < handles_;
}

bool EmfChecker::palette(const ByteView& r, std::uint32_t type) const
{
    if (type == EmrCreatePalette)
        return r.has(16, std::uint64_t{r.u16(14)} * 4);
    if (type == EmrSetPaletteEntries)
        return r.has(20, std::uint64_t{r.u32(16)} * 4);
    return true;
}

// A restore goes back a negative number of saved states, never more than were saved.
bool EmfChecker::restore(const ByteView& r)
{
    const std::int64_t relative = r.i32(8);
    if (relative >= 0 || -relative > savedStates_)
        return false;
    savedStates_ += relative;
    return true;
}

bool EmfChecker::record(const ByteView& r, std::uint32_t type)
{
    if (type == 0 || type > kLastRecordType || type == EmrHeader || r.size() < minimumSize(type))
        return false;
    switch (type) {
    case EmrSaveDc:
        ++savedStates_;
        return true;
    case EmrRestoreDc:
        return restore(r);
    case EmrPolyPolyline:
    case EmrPolyPolygon:
    case EmrPolyPolyline16:
    case EmrPolyPolygon16:
        return polyPoints(r, type);
    case EmrExtTextOutA:
    case EmrExtTextOutW:
        return text(r, type);
    case EmrSmallTextOut:
        return smallText(r);
    case EmrGdiComment:
        return comment(r);
    case EmrFillRgn:
    case EmrFrameRgn:
        return region(r, 24, type == EmrFillRgn ? 32 : 40);
    case EmrInvertRgn:
    case EmrPaintRgn:
        return region(r, 24, 28);
    case EmrExtSelectClipRgn:
        return region(r, 8, 16);
    case EmrExtCreatePen:
        return r.has(52, std::uint64_t{r.u32(48)} * 4) && bitmaps(r, type) && objectIndex(r, type);
    default:
        return points(r, type) && bitmaps(r, type) && objectIndex(r, type) && palette(r, type);
    }
}

// Hundredths of a millimetre to screen pixels at 96 per inch, rounded.
std::int64_t frameToPixels(std::int64_t hundredthsOfMillimetre)
{
    return static_cast<std::int64_t>(std::llround(static_cast<double>(hundredthsOfMillimetre) * 96.0 / 2540.0));
}

// A metafile whose frame and bounds are both empty draws nothing and has no size.
std::pair<std::int64_t, std::int64_t> pictureSize(const ByteView& file)
{
    // rclFrame at 24, rclBounds (inclusive) at 8.
    const std::int64_t frameWidth = std::int64_t{file.i32(32)} - file.i32(24);
    const std::int64_t frameHeight = std::int64_t{file.i32(36)} - file.i32(28);
    if (frameWidth > 0 && frameHeight > 0)
        return std::pair{frameToPixels(frameWidth), frameToPixels(frameHeight)};
    const std::int64_t boundsWidth = std::int64_t{file.i32(16)} - file.i32(8) + 1;
    const std::int64_t boundsHeight = std::int64_t{file.i32(20)} - file.i32(12) + 1;
    if (boundsWidth > 0 && boundsHeight > 0)
        return std::pair{boundsWidth, boundsHeight};
    return std::pair{std::int64_t{0}, std::int64_t{0}};
}

} // namespace

Result<MetafileInfo> checkEmf(std::span<const std::uint8_t> bytes)
{
    const ByteView file(bytes);
    const auto fail = makeError(kMetafileNotValid);
    if (!file.has(0, kHeaderSize) || file.u32(0) != EmrHeader || file.u32(40) != kSignature)
        return fail;
    const std::uint64_t headerSize = file.u32(4);
    if (headerSize < kHeaderSize || headerSize % 4 != 0 || !file.has(0, headerSize))
        return fail;
    // The description: nDescription UTF-16 characters at offDescription, inside the header.
    const std::uint64_t descriptionChars = file.u32(60);
    const std::uint64_t descriptionAt = file.u32(64);
    if (descriptionChars != 0
        && (descriptionAt < kHeaderSize || descriptionChars * 2 > headerSize
            || descriptionAt > headerSize - descriptionChars * 2))
        return fail;
    const std::uint32_t handles = file.u16(56);
    if (handles == 0)
        return fail;
    const auto [width, height] = pictureSize(file);
    if (width > INT32_MAX || height > INT32_MAX)
        return fail;

    EmfChecker checker(handles);
    std::uint64_t at = headerSize;
    while (file.has(at, 8)) {
        const std::uint32_t type = file.u32(at);
        const std::uint64_t recordSize = file.u32(at + 4);
        if (recordSize < 8 || recordSize % 4 != 0 || !file.has(at, recordSize))
            return fail;
        if (!checker.record(ByteView(file.sub(at, recordSize)), type))
            return fail;
        at += recordSize;
        if (type == EmrEof)
            return MetafileInfo{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), at};
    }
    return fail; // no end record
}

} // namespace hexopal
