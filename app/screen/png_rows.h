#pragma once
// A PNG picture read row by row as 8-bit blue, green, red, so that a reader can stop
// after the rows it needs (a screenshot is often taller than the grab).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class PngRows {
public:
    // Reads the header; ok() says whether it is a PNG picture that can be read.
    explicit PngRows(std::span<const std::uint8_t> file);
    ~PngRows();
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    bool ok() const { return ok_; }
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    // The next row, width() * 3 bytes into row; false when the file is damaged.
    bool readRow(std::uint8_t* row);

    // libpng's state and the bytes it reads from; only png_rows.cpp sees inside.
    struct Reading;

private:
    std::unique_ptr<Reading> reading_;
    bool ok_ = false;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};
