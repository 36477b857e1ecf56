/*
 * Looks up portal turns from rail sprite codes and tells a jump from an ordinary step, without any
 * state.
 */
#include "board/blocks/RailPortal.h"

#include <cstdlib>

std::optional<float> RailPortal::LeaveTurn(int c) {
    switch (c) {
        case 2: case 7: case 12: case 14: return 90.0f;
        case 3: case 6: case 9: case 15: return 180.0f;
        case 4: case 8: case 11: case 16: return 0.0f;
        case 1: case 5: case 10: case 13: return 270.0f;
        default: return std::nullopt;
    }
}

// Codes 1 to 4 and 13 to 16 arrive turned 180 degrees from LeaveTurn, codes 5 to 12 a quarter
// turn.
std::optional<float> RailPortal::ArriveTurn(int c) {
    switch (c) {
        case 2: case 8: case 9: case 14: return 270.0f;
        case 3: case 7: case 10: case 15: return 0.0f;
        case 4: case 5: case 12: case 16: return 180.0f;
        case 1: case 6: case 11: case 13: return 90.0f;
        default: return std::nullopt;
    }
}

// Diagonal neighbours are no jump: (2,3) to (3,4) is false, (2,3) to (4,3) is true.
bool RailPortal::IsJump(int x, int y, int nx, int ny) { return std::abs(nx - x) > 1 || std::abs(ny - y) > 1; }
