#pragma once
// The board shapes levels are cut from: slot masks of 9 by 9 cells.
#include <string>

#include "board/level/MapBoardData.h"

namespace levelgen {

struct Shape {
    const char* name;
    // Rows from the top (y = 8) down: '#' a cell, '.' none.
    const char* rows[9];
    // The bottom row is one unbroken run of cells from x 0 to 8 (a milk path can cross it).
    bool solidBottom;
    // Gaps in a column are bridged by a tunnel pair.
    bool tunnels;
};

// The shape of that name; the full board for a name not in the library.
const Shape& ShapeByName(const std::string& name);
bool HasShape(int x, int y, const Shape& shape);
// Cuts the board to the shape: cells, a generator on every column's top cell, a tunnel pair
// over every gap (numbers from firstTunnel on, 1 to 6, one per bridged column).
void ApplyShape(MapBoardData& board, const Shape& shape, int firstTunnel = 1);

}  // namespace levelgen
