#pragma once
// The order in which a reader meets boxes on a page: rows from top to bottom, each
// row from left to right. Used for the keyboard's Tab order.

#include <cstddef>
#include <span>
#include <vector>

#include "base/geometry.h"

namespace hexopal {

// Indices of `boxes` in reading order. A box joins the row begun by the topmost box
// not yet placed when their vertical middles overlap: the middle of either lies
// within the other's height. Equal boxes keep their given order.
std::vector<std::size_t> readingOrder(std::span<const Rect> boxes);

} // namespace hexopal
