#pragma once
// Portals of rail loops: where a loop jumps between two cells that are not neighbours, a pair
// of portals of one colour marks the jump, turned by the rail pieces' sprite codes. Successive
// jumps of a board take successive colours from a random start.
#include <optional>

class RailPortal {
public:
    // The turn of the portal at the cell the rail leaves from, and at the cell it lands on, by
    // that cell's rail sprite code (1 to 16); none for another code.
    static std::optional<float> LeaveTurn(int railImage);
    static std::optional<float> ArriveTurn(int railImage);
    // Whether the step from (x, y) to (nx, ny) is a jump.
    static bool IsJump(int x, int y, int nx, int ny);
};
