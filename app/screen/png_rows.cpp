#include "screen/png_rows.h"

#include <png.h>

#include <cstring>
#include <limits>

struct PngRows::Reading {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::span<const std::uint8_t> file;
    std::size_t position = 0;
};

namespace {

void readFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* r = static_cast<PngRows::Reading*>(png_get_io_ptr(png));
    if (length > r->file.size() - r->position)
        png_error(png, "the file ends early");
    std::memcpy(out, r->file.data() + r->position, length);
    r->position += length;
}

// libpng reports an error by a jump out of the failing call: these functions hold
// nothing that needs destroying, so the jump skips nothing.
bool readHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        return false; // rows would come in several passes; screenshots are not interlaced
    png_set_expand(png);
    png_set_scale_16(png); // rounded, not cut
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_read_update_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    return png_get_rowbytes(png, info) == static_cast<std::size_t>(*width) * 3;
}

bool readOneRow(png_structp png, png_bytep row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_row(png, row, nullptr);
    return true;
}

// Warnings are not errors; a screenshot's extra chunks mean nothing here.
void ignoreWarning(png_structp, png_const_charp) { }
void stopOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

} // namespace

PngRows::PngRows(std::span<const std::uint8_t> file) : reading_(std::make_unique<Reading>())
{
    reading_->file = file;
    reading_->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stopOnError, ignoreWarning);
    if (!reading_->png)
        return;
    reading_->info = png_create_info_struct(reading_->png);
    if (!reading_->info)
        return;
    png_set_read_fn(reading_->png, reading_.get(), readFromMemory);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    constexpr auto kMost = static_cast<png_uint_32>(std::numeric_limits<std::int32_t>::max() / 3);
    ok_ = readHeader(reading_->png, reading_->info, &width, &height) && width <= kMost && height <= kMost;
    width_ = static_cast<std::int32_t>(width);
    height_ = static_cast<std::int32_t>(height);
}

PngRows::~PngRows() { png_destroy_read_struct(&reading_->png, &reading_->info, nullptr); }

bool PngRows::readRow(std::uint8_t* row) { return ok_ && readOneRow(reading_->png, row); }
