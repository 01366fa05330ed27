#include <png.h>

#include <algorithm>
#include <new>

#include "base/messages.h"
#include "formats/png_codec.h"

namespace hexopal {

namespace {

// Where libpng writes the file. A failed allocation is remembered, not thrown: an
// exception must not pass through libpng's C frames.
struct PngSink {
    std::vector<std::uint8_t>* bytes = nullptr;
    bool failed = false;
};

void writeToMemory(png_structp png, png_bytep data, std::size_t length)
{
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (sink->failed)
        return;
    try {
        sink->bytes->insert(sink->bytes->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        sink->failed = true;
    }
}

void flushNothing(png_structp) { }
void ignoreWarning(png_structp, png_const_charp) { }
void stopOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

struct PngPlan {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 8;
    int colourType = PNG_COLOR_TYPE_RGB;
    const png_color* palette = nullptr;
    int paletteSize = 0;
};

// libpng reports an error by a jump back to this setjmp; the function holds only
// plain values, so the jump skips nothing that needs destroying.
bool writeRows(png_structp png, png_infop info, const PngPlan* plan, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, plan->width, plan->height, plan->bitDepth, plan->colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (plan->paletteSize > 0)
        png_set_PLTE(png, info, plan->palette, plan->paletteSize);
    png_write_info(png, info);
    if (plan->colourType == PNG_COLOR_TYPE_RGB)
        png_set_bgr(png);
    png_write_rows(png, rows, plan->height);
    png_write_end(png, nullptr);
    return true;
}

struct PngWriteState {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, stopOnError, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    PngWriteState() = default;
    PngWriteState(const PngWriteState&) = delete;
    PngWriteState& operator=(const PngWriteState&) = delete;
    ~PngWriteState() { png_destroy_write_struct(&png, &info); }
};

// The colour table, long enough for every index the pixels use: a PNG reader refuses
// an index past the table, where a bitmap reads it as black.
std::vector<png_color> paletteFor(const Bitmap& bitmap)
{
    std::uint32_t highest = 0;
    for (std::int32_t y = 0; y < bitmap.height(); ++y)
        for (std::int32_t x = 0; x < bitmap.width(); ++x)
            highest = std::max(highest, bitmap.storedValue(bitmap.rowData(y), x));
    std::vector<png_color> palette(std::max<std::size_t>(bitmap.palette().size(), highest + 1), png_color{0, 0, 0});
    for (std::size_t i = 0; i < bitmap.palette().size(); ++i) {
        const PaletteEntry& e = bitmap.palette()[i];
        palette[i] = png_color{e.red, e.green, e.blue};
    }
    return palette;
}

} // namespace

Result<std::vector<std::uint8_t>> encodePng(const Bitmap& bitmap)
{
    std::vector<std::uint8_t> bytes;
    if (bitmap.empty())
        return bytes;
    // 16- and 32-bit pixels have no PNG form of their own: they go as 24-bit colour.
    const bool palette = isPaletteFormat(bitmap.format());
    const bool asIs = palette || bitmap.format() == PixelFormat::Bits24;
    Result<Bitmap> converted = asIs ? Bitmap{} : Bitmap::create(bitmap.width(), bitmap.height(), PixelFormat::Bits24);
    if (!converted)
        return converted.error();
    if (!asIs)
        converted->copyRect(Rect{0, 0, bitmap.width(), bitmap.height()}, bitmap,
                            Rect{0, 0, bitmap.width(), bitmap.height()});
    const Bitmap& source = asIs ? bitmap : *converted;

    const std::vector<png_color> colours = palette ? paletteFor(source) : std::vector<png_color>{};
    PngPlan plan;
    plan.width = static_cast<png_uint_32>(source.width());
    plan.height = static_cast<png_uint_32>(source.height());
    if (palette) {
        plan.colourType = PNG_COLOR_TYPE_PALETTE;
        plan.bitDepth = bitsPerPixel(source.format());
        plan.palette = colours.data();
        plan.paletteSize = static_cast<int>(colours.size());
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(source.height()));
    for (std::int32_t y = 0; y < source.height(); ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(source.rowData(y)); // libpng only reads them

    PngWriteState state;
    if (state.png == nullptr || state.info == nullptr)
        return makeError(kOutOfMemory);
    PngSink sink{&bytes, false};
    png_set_write_fn(state.png, &sink, writeToMemory, flushNothing);
    if (!writeRows(state.png, state.info, &plan, rows.data()) || sink.failed)
        return makeError(kStreamWriteError);
    return bytes;
}

} // namespace hexopal
