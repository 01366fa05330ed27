#pragma once
// The colour search: the first point of a colour in the top-left 1024 x 768 area of a
// bitmap ("Find POINT"), or in the whole bitmap ("Find in whole picture"), column by
// column.

#include <cstdint>
#include <optional>

#include "base/geometry.h"
#include "base/tcolor.h"
#include "image/bitmap.h"

namespace hexopal {

// The area searched, whatever the size of the picture: x 0..1023, y 0..767.
inline constexpr std::int32_t kSearchColumns = 1024;
inline constexpr std::int32_t kSearchRows = 768;

enum class SearchArea {
    Image1, // x 0..1023, y 0..767, what Image1 shows
    WholePicture,
};

// The first point whose pixel read equals the colour, taking columns left to right and
// each column top to bottom: the smallest x, then the smallest y. Points outside the
// bitmap never match, nor does a colour outside 0..16777215.
//
// The rows are walked in memory order and the pixels compared in their stored form;
// each row looks only left of the best column found so far. Allocates nothing.
std::optional<Point> findColour(const Bitmap& bitmap, TColor colour, SearchArea area = SearchArea::Image1) noexcept;

// The same answer by one pixel read per point, column by column: the rule itself,
// kept as the reference that findColour is checked and timed against.
std::optional<Point> findColourByPixelReads(const Bitmap& bitmap, TColor colour,
                                            SearchArea area = SearchArea::Image1) noexcept;

} // namespace hexopal
