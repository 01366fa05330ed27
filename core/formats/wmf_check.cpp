#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/byte_view.h"
#include "base/messages.h"
#include "formats/metafile_check.h"
#include "formats/metafile_dib.h"

namespace hexopal {

namespace {

enum : std::uint16_t {
    MetaEof = 0x0000,
    MetaSetWindowExt = 0x020C,
    MetaTextOut = 0x0521,
    MetaPolygon = 0x0324,
    MetaPolyline = 0x0325,
    MetaEscape = 0x0626,
    MetaSelectClipRegion = 0x012C,
    MetaSelectObject = 0x012D,
    MetaExtTextOut = 0x0A32,
    MetaSetDibToDev = 0x0D33,
    MetaSelectPalette = 0x0234,
    MetaAnimatePalette = 0x0436,
    MetaSetPalEntries = 0x0037,
    MetaPolyPolygon = 0x0538,
    MetaDibBitBlt = 0x0940,
    MetaDibStretchBlt = 0x0B41,
    MetaDibCreatePatternBrush = 0x0142,
    MetaStretchDib = 0x0F43,
    MetaDeleteObject = 0x01F0,
    MetaCreatePalette = 0x00F7,
    MetaCreatePatternBrush = 0x01F9,
    MetaCreatePenIndirect = 0x02FA,
    MetaCreateFontIndirect = 0x02FB,
    MetaCreateBrushIndirect = 0x02FC,
    MetaCreateRegion = 0x06FF,
};

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint64_t kPlaceableSize = 22;
constexpr std::uint64_t kHeaderSize = 18;
constexpr std::int64_t kDefaultWidth = 1024;
constexpr std::int64_t kDefaultHeight = 768;

// The smallest size in bytes of records whose fixed part is more than size and function.
struct MinimumSize {
    std::uint16_t function;
    std::uint16_t size;
};
// clang-format off
constexpr std::array<MinimumSize, 61> kMinimumSizes{{
    {0x0201, 10}, {0x0102, 8},  {0x0103, 8},  {0x0104, 8},  {0x0105, 8},  {0x0106, 8},  {0x0107, 8},
    {0x0108, 8},  {0x0209, 10}, {0x020A, 10}, {0x020B, 10}, {0x020C, 10}, {0x020D, 10}, {0x020E, 10},
    {0x020F, 10}, {0x0410, 14}, {0x0211, 10}, {0x0412, 14}, {0x0213, 10}, {0x0214, 10}, {0x0415, 14},
    {0x0416, 14}, {0x0817, 22}, {0x0418, 14}, {0x0419, 14}, {0x081A, 22}, {0x041B, 14}, {0x061C, 18},
    {0x061D, 18}, {0x041F, 14}, {0x0220, 10}, {0x0521, 8},  {0x0324, 8},  {0x0325, 8},  {0x0626, 10},
    {0x0127, 8},  {0x0228, 10}, {0x0429, 14}, {0x012A, 8},  {0x012B, 8},  {0x012C, 8},  {0x012D, 8},
    {0x012E, 8},  {0x0830, 22}, {0x0231, 10}, {0x0A32, 14}, {0x0D33, 24}, {0x0234, 8},  {0x0436, 10},
    {0x0037, 10}, {0x0538, 8},  {0x0940, 22}, {0x0B41, 26}, {0x0142, 10}, {0x0F43, 28}, {0x02FA, 16},
    {0x02FB, 24}, {0x02FC, 14}, {0x06FF, 28}, {0x00F7, 10}, {0x01F0, 8},
}};
// clang-format on

std::uint64_t minimumSize(std::uint16_t function)
{
    for (const MinimumSize& m : kMinimumSizes)
        if (m.function == function)
            return m.size;
    return 6;
}

bool createsObject(std::uint16_t f)
{
    return f == MetaCreatePalette || f == MetaCreatePatternBrush || f == MetaCreatePenIndirect
        || f == MetaCreateFontIndirect || f == MetaCreateBrushIndirect || f == MetaCreateRegion
        || f == MetaDibCreatePatternBrush;
}

// The object table: a new object takes the lowest free slot; a record may select
// or delete only an object that is there.
class ObjectTable {
public:
    explicit ObjectTable(std::uint16_t slots) : used_(slots, false) { }
    bool create()
    {
        const auto free = std::find(used_.begin(), used_.end(), false);
        if (free == used_.end())
            return false;
        *free = true;
        return true;
    }
    bool present(std::uint16_t index) const { return index < used_.size() && used_[index]; }
    void remove(std::uint16_t index) { used_[index] = false; }

private:
    std::vector<bool> used_;
};

bool polyPolygon(const ByteView& r)
{
    const std::uint64_t polygons = r.u16(6);
    if (!r.has(8, polygons * 2))
        return false;
    std::uint64_t points = 0;
    for (std::uint64_t i = 0; i < polygons; ++i)
        points += r.u16(8 + i * 2);
    return r.has(8 + polygons * 2, points * 4);
}

bool textOut(const ByteView& r)
{
    const std::int64_t length = r.i16(6);
    if (length < 0)
        return false;
    const std::uint64_t padded = (static_cast<std::uint64_t>(length) + 1) & ~std::uint64_t{1};
    return r.has(8 + padded, 4);
}

bool extTextOut(const ByteView& r)
{
    const std::int64_t length = r.i16(10);
    const std::uint16_t options = r.u16(12);
    const std::uint64_t rectangle = (options & 0x0006) != 0 ? 8 : 0; // ETO_OPAQUE, ETO_CLIPPED
    return length >= 0 && r.has(14 + rectangle, static_cast<std::uint64_t>(length));
}

// A region: a fixed part, then its scans, each with its own count of coordinates.
bool region(const ByteView& r)
{
    const std::uint64_t scans = r.u16(16);
    std::uint64_t at = 28;
    for (std::uint64_t i = 0; i < scans; ++i) {
        if (!r.has(at, 2))
            return false;
        const std::uint64_t scanSize = 8 + std::uint64_t{r.u16(at)} * 2;
        if (!r.has(at, scanSize))
            return false;
        at += scanSize;
    }
    return true;
}

// Where a record's bitmap begins, or 0 when it has none. The blits without a
// bitmap are three words longer than their parameter count says.
std::uint64_t bitmapOffset(const ByteView& r, std::uint16_t function, std::uint64_t words)
{
    switch (function) {
    case MetaDibBitBlt:
        return words == 12u ? 0 : 22;
    case MetaDibStretchBlt:
        return words == 14u ? 0 : 26;
    case MetaStretchDib:
        return 28;
    case MetaSetDibToDev:
        return 24;
    case MetaDibCreatePatternBrush:
        return r.u16(6) == 3 ? 0 : 10; // BS_PATTERN holds an old-style bitmap
    default:
        return 0;
    }
}

bool counted(const ByteView& r, std::uint16_t function)
{
    switch (function) {
    case MetaPolygon:
    case MetaPolyline:
        return r.i16(6) >= 0 && r.has(8, std::uint64_t{r.u16(6)} * 4);
    case MetaPolyPolygon:
        return polyPolygon(r);
    case MetaTextOut:
        return textOut(r);
    case MetaExtTextOut:
        return extTextOut(r);
    case MetaCreatePalette:
    case MetaSetPalEntries:
    case MetaAnimatePalette:
        return r.has(10, std::uint64_t{r.u16(8)} * 4);
    case MetaEscape:
        return r.has(10, r.u16(8));
    case MetaCreateRegion:
        return region(r);
    default:
        return true;
    }
}

std::int64_t roundedRatio(std::int64_t value, std::int64_t numerator, std::int64_t denominator)
{
    return static_cast<std::int64_t>(std::llround(static_cast<double>(value) * numerator / denominator));
}

struct Size {
    std::int64_t width = kDefaultWidth;
    std::int64_t height = kDefaultHeight;
};

// A window extent in logical units has no physical size; it keeps its proportions
// and is made small enough to be seen whole.
Size fittedExtent(std::int64_t x, std::int64_t y)
{
    Size size{std::llabs(x), std::llabs(y)};
    if (size.width == 0 || size.height == 0)
        return Size{};
    if (size.width > kDefaultWidth || size.height > kDefaultHeight) {
        const double scale = std::min(static_cast<double>(kDefaultWidth) / static_cast<double>(size.width),
                                      static_cast<double>(kDefaultHeight) / static_cast<double>(size.height));
        size.width = std::max<std::int64_t>(1, std::llround(static_cast<double>(size.width) * scale));
        size.height = std::max<std::int64_t>(1, std::llround(static_cast<double>(size.height) * scale));
    }
    return size;
}

} // namespace

bool isPlaceableWmf(std::span<const std::uint8_t> bytes)
{
    const ByteView file(bytes);
    return file.has(0, 4) && file.u32(0) == kPlaceableKey;
}

Result<MetafileInfo> checkWmf(std::span<const std::uint8_t> bytes)
{
    const ByteView file(bytes);
    const auto fail = makeError(kMetafileNotValid);
    std::uint64_t headerAt = 0;
    Size size;
    if (isPlaceableWmf(bytes)) {
        if (!file.has(0, kPlaceableSize))
            return fail;
        std::uint16_t checksum = 0;
        for (std::uint64_t i = 0; i < 10; ++i)
            checksum ^= file.u16(i * 2);
        const std::int64_t inch = file.u16(14);
        if (checksum != file.u16(20) || inch == 0)
            return fail;
        size.width = roundedRatio(std::llabs(std::int64_t{file.i16(10)} - file.i16(6)), 96, inch);
        size.height = roundedRatio(std::llabs(std::int64_t{file.i16(12)} - file.i16(8)), 96, inch);
        headerAt = kPlaceableSize;
    }
    if (!file.has(headerAt, kHeaderSize))
        return fail;
    const std::uint16_t type = file.u16(headerAt);
    const std::uint16_t headerWords = file.u16(headerAt + 2);
    const std::uint16_t version = file.u16(headerAt + 4);
    const std::uint64_t maxRecordWords = file.u32(headerAt + 12);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
        return fail;
    ObjectTable objects(file.u16(headerAt + 10));

    bool extentSeen = false;
    std::uint64_t at = headerAt + kHeaderSize;
    while (file.has(at, 6)) {
        const std::uint64_t words = file.u32(at);
        const std::uint16_t function = file.u16(at + 4);
        if (words < 3 || words > maxRecordWords || !file.has(at, words * 2))
            return fail;
        const ByteView r(file.sub(at, words * 2));
        at += words * 2;
        if (function == MetaEof)
            return MetafileInfo{static_cast<std::int32_t>(size.width), static_cast<std::int32_t>(size.height), at};
        if (r.size() < minimumSize(function) || !counted(r, function))
            return fail;
        if (const std::uint64_t dibAt = bitmapOffset(r, function, words);
            dibAt != 0 && !plausiblePackedDib(ByteView(r.sub(dibAt, r.size() - dibAt))))
            return fail;
        if (createsObject(function) && !objects.create())
            return fail;
        if (function == MetaSelectObject || function == MetaSelectPalette || function == MetaSelectClipRegion
            || function == MetaDeleteObject) {
            const std::uint16_t index = r.u16(6);
            if (!objects.present(index))
                return fail;
            if (function == MetaDeleteObject)
                objects.remove(index);
        }
        // A placeable file's size is its own; others take the first window extent.
        if (function == MetaSetWindowExt && headerAt == 0 && !extentSeen) {
            size = fittedExtent(r.i16(8), r.i16(6));
            extentSeen = true;
        }
    }
    return fail; // no end record
}

} // namespace hexopal
