#include <png.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/error_text.h"
#include "base/messages.h"
#include "formats/png_codec.h"

namespace hexopal {

namespace {

// The file libpng reads from. Plain values only: libpng's jumps skip no destructor.
struct PngSource {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
};

void readFromMemory(png_structp png, png_bytep out, std::size_t length)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->position)
        png_error(png, "the file ends early");
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

// Warnings are not errors: a picture's ancillary chunks change none of its pixels.
void ignoreWarning(png_structp, png_const_charp) { }
void stopOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The picture as libpng will deliver its rows, after the transforms below.
struct PngLayout {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int colourType = 0; // as stored
    int bitDepth = 0; // as delivered: 16 becomes 8
    bool interlaced = false;
    int passes = 1;
    std::size_t rowBytes = 0;
    png_colorp palette = nullptr;
    int paletteSize = 0;
};

// libpng reports an error by a jump out of the failing call back to the setjmp of
// the two functions below. They hold only plain values, so the jump skips nothing
// that needs destroying; everything with a destructor lives in their callers.
bool readLayout(png_structp png, png_infop info, PngLayout* layout)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    const int type = png_get_color_type(png, info);
    // Stored values as they are: no gamma, no tRNS expansion, alpha dropped, and
    // 16-bit samples scaled to 8 bits, rounded (v * 255 / 65535).
    if (png_get_bit_depth(png, info) == 16)
        png_set_scale_16(png);
    if ((type & PNG_COLOR_MASK_ALPHA) != 0)
        png_set_strip_alpha(png);
    if ((type & PNG_COLOR_MASK_COLOR) != 0 && type != PNG_COLOR_TYPE_PALETTE)
        png_set_bgr(png);
    layout->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    layout->width = png_get_image_width(png, info);
    layout->height = png_get_image_height(png, info);
    layout->colourType = type;
    layout->bitDepth = png_get_bit_depth(png, info);
    layout->interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    layout->rowBytes = png_get_rowbytes(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_get_PLTE(png, info, &layout->palette, &layout->paletteSize);
    return true;
}

bool readRows(png_structp png, png_bytepp rows, png_uint_32 count, int passes)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < count; ++y)
            png_read_row(png, rows[y], nullptr);
    return true;
}

// libpng's read state, destroyed on every way out.
struct PngReadState {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stopOnError, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    PngReadState() = default;
    PngReadState(const PngReadState&) = delete;
    PngReadState& operator=(const PngReadState&) = delete;
    ~PngReadState() { png_destroy_read_struct(&png, &info, nullptr); }
};

PixelFormat formatOf(const PngLayout& layout)
{
    if ((layout.colourType & PNG_COLOR_MASK_COLOR) != 0 && layout.colourType != PNG_COLOR_TYPE_PALETTE)
        return PixelFormat::Bits24;
    switch (layout.bitDepth) {
    case 1:
        return PixelFormat::Bits1;
    case 2:
    case 4:
        return PixelFormat::Bits4;
    default:
        return PixelFormat::Bits8;
    }
}

// A palette picture's own table; a grey picture's an even ramp from black to white.
std::vector<PaletteEntry> paletteOf(const PngLayout& layout)
{
    std::vector<PaletteEntry> palette;
    if (layout.colourType == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < layout.paletteSize; ++i) {
            const png_color& c = layout.palette[i];
            palette.push_back({c.blue, c.green, c.red, 0});
        }
    } else if (formatOf(layout) != PixelFormat::Bits24) {
        const int top = (1 << layout.bitDepth) - 1;
        for (int i = 0; i <= top; ++i) {
            const auto grey = static_cast<std::uint8_t>(i * 255 / top);
            palette.push_back({grey, grey, grey, 0});
        }
    }
    return palette;
}

// 2-bit indices, four to a byte, widened to 4 bits, two to a byte; both packings
// put the leftmost pixel in the highest bits.
void widenTwoBitRow(const std::uint8_t* from, std::uint8_t* to, std::int32_t width)
{
    for (std::int32_t x = 0; x < width; ++x) {
        const int index = (from[x / 4] >> (6 - 2 * (x % 4))) & 3;
        to[x / 2] = static_cast<std::uint8_t>(to[x / 2] | (x % 2 == 0 ? index << 4 : index));
    }
}

Result<Bitmap> decode(std::span<const std::uint8_t> bytes, std::int32_t rowsWanted, std::string_view fileName)
{
    if (bytes.empty())
        return Bitmap{};
    const auto notValid = [&] {
        return makeError(fileName.empty() ? std::string(kPngNotValid) : formatMessage(kPngFileNotValid, fileName));
    };
    PngReadState state;
    if (state.png == nullptr || state.info == nullptr)
        return makeError(kOutOfMemory);
    PngSource source{bytes.data(), bytes.size(), 0};
    png_set_read_fn(state.png, &source, readFromMemory);
    // The program's own size limit decides, not libpng's default of a million pixels a side.
    png_set_user_limits(state.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    // Only the header, the colour table and the pixels matter here. Every other chunk
    // is skipped unread, so that a damaged one cannot make libpng allocate the size it
    // claims (billions of bytes for a text chunk in a file of fifty), and no chunk is
    // held bigger than the file itself.
    png_set_keep_unknown_chunks(state.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_malloc_max(state.png, std::max<std::size_t>(bytes.size(), 4096));
    PngLayout layout;
    if (!readLayout(state.png, state.info, &layout))
        return notValid();

    // Rows arrive in passes over the whole of an interlaced picture.
    const auto width = static_cast<std::int32_t>(layout.width);
    const auto height = static_cast<std::int32_t>(
        layout.interlaced ? layout.height : std::min<png_uint_32>(layout.height, std::max(rowsWanted, 0)));
    Result<Bitmap> made = Bitmap::create(width, height, formatOf(layout), paletteOf(layout));
    if (!made)
        return made.error();
    Bitmap& bitmap = made.value();
    const bool widen = layout.bitDepth == 2;
    if (!widen && layout.rowBytes > bitmap.stride())
        return notValid();

    std::vector<std::uint8_t> twoBitRows(widen ? layout.rowBytes * static_cast<std::size_t>(height) : 0);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] = widen ? twoBitRows.data() + layout.rowBytes * static_cast<std::size_t>(y)
                                                  : bitmap.rowData(y);
    if (!readRows(state.png, rows.data(), static_cast<png_uint_32>(height), layout.passes))
        return notValid();
    if (widen)
        for (std::int32_t y = 0; y < height; ++y)
            widenTwoBitRow(rows[static_cast<std::size_t>(y)], bitmap.rowData(y), width);
    return made;
}

} // namespace

Result<Bitmap> decodePng(std::span<const std::uint8_t> bytes, std::string_view fileName)
{
    return decode(bytes, std::numeric_limits<std::int32_t>::max(), fileName);
}

Result<Bitmap> decodePngTop(std::span<const std::uint8_t> bytes, std::int32_t rows) { return decode(bytes, rows, {}); }

} // namespace hexopal
