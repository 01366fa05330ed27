#pragma once
// The 9 x 9 neighbourhood grid: cell (r, c), r and c from 1 to 9, stands for the
// picture point at offset (c - 5, r - 5) from the picked point.

#include <array>

#include "base/geometry.h"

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

// The picture point behind a cell for a pick at (x, y).
constexpr Point cellPoint(Point picked, GridCell cell) { return {picked.x + cell.column - 5, picked.y + cell.row - 5}; }

using NeighbourTable = std::array<Point, kGridCells>;

// The eight neighbours of a point at distance sz, in the order c1 .. c8:
// above left, above, above right, left, right, below left, below, below right.
constexpr std::array<Point, 8> stepNeighbours(Point p, int sz)
{
    return {{{p.x - sz, p.y - sz},
             {p.x, p.y - sz},
             {p.x + sz, p.y - sz},
             {p.x - sz, p.y},
             {p.x + sz, p.y},
             {p.x - sz, p.y + sz},
             {p.x, p.y + sz},
             {p.x + sz, p.y + sz}}};
}

} // namespace hexopal
