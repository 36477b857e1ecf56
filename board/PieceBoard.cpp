// The board's plain queries, the same for every piece that asks.
#include "board/PieceBoard.h"

// Null covers several cases alike: no level data, a square off the board, a square the level
// leaves empty, and a table entry whose cell is gone.
Slot* PieceBoard::GetSlot(int x, int y) const {
    // The level's own cell test, inlined: this runs for every square on every frame.
    const MapBoardData* data = boardData;
    if (!data || x < 0 || y < 0 || x >= data->width || y >= data->height || !data->slots.InRange(x, y) ||
        !data->slots(x, y))
        return nullptr;
    return slots[static_cast<size_t>(Key(x, y))].Get();
}

// True means the square lies within the level's width and height; it does not tell whether a cell
// stands there.
bool PieceBoard::IsInvalidCoordi(int x, int y) const {
    return boardData && x >= 0 && y >= 0 && x < boardData->width && y < boardData->height;
}

std::vector<Slot*> PieceBoard::AllSlots() const {
    std::vector<Slot*> out;
    if (!boardData) return out;
    for (int x = 0; x < boardData->width; ++x)
        for (int y = 0; y < boardData->height; ++y)
            if (Slot* s = GetSlot(x, y)) out.push_back(s);
    return out;
}

engine::Vector3 PieceBoard::GetSlotPosition(int x, int y) {
    const int w = boardData ? boardData->width : MapData::MaxWidth;
    const int h = boardData ? boardData->height : MapData::MaxHeight;
    // Centres the grid on the group: at width 9, x = 4 gives 0 and x = 0 gives 68 * -4 = -272. The
    // offset stays in retPosition after the call.
    retPosition = {slotoffset * (x - (w - 1) / 2.0f), slotoffset * (y - (h - 1) / 2.0f), 0};
    engine::Vector3 base = slotGroup ? slotGroup->transform()->position() : engine::Vector3{};
    return base + retPosition;
}

Slot* PieceBoard::GetNearSlot(int x, int y, Side side) const {
    return GetSlot(x + Utils::SideOffsetX(side), y + Utils::SideOffsetY(side));
}
