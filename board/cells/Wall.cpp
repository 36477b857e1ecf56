/*
 * Turns a wall between two neighbouring cells into side flags on the cells around it, and removes
 * its own object if either neighbour is missing.
 */
#include "board/cells/Wall.h"

#include "board/PieceBoard.h"
#include "board/cells/Slot.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(Wall);
VEX_REGISTER_COMPONENT(DropWall);

void Wall::Initialize() {
    PieceBoard* board = PieceBoard::Main();
    Slot* a = board ? board->GetSlot(x, y) : nullptr;
    Slot* b = board ? board->GetSlot(h ? x : x + 1, h ? y + 1 : y) : nullptr;
    if (!a || !b) {
        Destroy(gameObject());
        return;
    }
    auto wall = [&](int px, int py, Side side) {
        if (Slot* s = board->GetSlot(px, py)) s->SetWall(side);
    };
    // For h at (4,3) the border lies between (4,3) and (4,4); the diagonals from (3,4) and (5,4)
    // down into (4,3) are cut too.
    if (h) {
        wall(x, y + 1, Side::Bottom);
        wall(x, y, Side::Top);
        wall(x - 1, y + 1, Side::BottomRight);
        wall(x + 1, y + 1, Side::BottomLeft);
    } else {
        wall(x + 1, y, Side::Left);
        wall(x, y, Side::Right);
        wall(x, y + 1, Side::BottomRight);
        wall(x, y - 1, Side::TopRight);
    }
}
