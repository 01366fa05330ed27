#pragma once
// The 9 x 9 neighbourhood grid: cell (r, c), r and c from 1 to 9, stands for the
// picture point at offset (c - 5, r - 5) from the picked point.

#include <array>
#include <string>

#include "tcolor.h"

namespace hexopal {

inline constexpr int kGridSize = 9;
inline constexpr int kGridCells = kGridSize * kGridSize;

struct GridCell {
    int row = 1; // 1..9, top to bottom
    int column = 1; // 1..9, left to right
};

// Cells are numbered row by row: cell (r, c) has index 9 (r - 1) + (c - 1).
constexpr int cellIndex(GridCell cell) { return kGridSize * (cell.row - 1) + (cell.column - 1); }
constexpr GridCell cellAt(int index) { return {index / kGridSize + 1, index % kGridSize + 1}; }

// "Shape_p" followed by the row digit and the column digit.
inline std::string cellName(GridCell cell)
{
    return "Shape_p" + std::to_string(cell.row) + std::to_string(cell.column);
}

// Where cell (r, c) sits in the window: 12 x 12, 16 pixels apart.
constexpr Rect cellGeometry(GridCell cell)
{
    const int left = 296 + 16 * (cell.column - 1);
    const int top = 440 + 16 * (cell.row - 1);
    return {left, top, left + 12, top + 12};
}

// The picture point behind a cell for a pick at (x, y).
constexpr Point cellPoint(Point picked, GridCell cell)
{
    return {picked.x + cell.column - 5, picked.y + cell.row - 5};
}

using NeighbourTable = std::array<Point, kGridCells>;

// The eight neighbours of a point at distance sz, in the order c1 .. c8:
// above left, above, above right, left, right, below left, below, below right.
constexpr std::array<Point, 8> stepNeighbours(Point p, int sz)
{
    return {{{p.x - sz, p.y - sz}, {p.x, p.y - sz}, {p.x + sz, p.y - sz}, {p.x - sz, p.y},
             {p.x + sz, p.y}, {p.x - sz, p.y + sz}, {p.x, p.y + sz}, {p.x + sz, p.y + sz}}};
}

} // namespace hexopal
