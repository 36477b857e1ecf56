#include "board/cells/SlotForChip.h"

#include <algorithm>

#include "board/PieceBoard.h"
#include "board/cells/Slot.h"
#include "board/chips/Chip.h"

// What the holder reads through its cell and the chips around it: kept apart from the seat
// itself, which the cell and the chip both call, so that the holder calls back into neither.

namespace {
// The colour grid alone bounds every run: two more of `id` in a row or a column through
// (cx, cy). Most cells of a resting board end here, without looking at their chip's state.
bool ColourRunPossible(const MapBoardData& data, int cx, int cy, int id) {
    const int w = std::min(data.width, MapData::MaxWidth), h = std::min(data.height, MapData::MaxHeight);
    const Grid<int32_t>& grid = data.chips;
    if (w >= 2 && h >= 2 && cx >= 0 && cy >= 0 && cx < w && cy < h && grid.InRange(w - 1, h - 1)) {
        // This runs for every cell on every frame: the neighbours are read from the grid's
        // storage (columns one after another, x * height + y), each bounded once here.
        const int32_t* at = &grid(cx, cy);
        const std::ptrdiff_t sx = grid.Height(), sy = 1;
        const bool r1 = cx + 1 < w && at[sx] == id, l1 = cx >= 1 && at[-sx] == id;
        if ((r1 && (l1 || (cx + 2 < w && at[2 * sx] == id))) || (l1 && cx >= 2 && at[-2 * sx] == id)) return true;
        const bool u1 = cy + 1 < h && at[sy] == id, d1 = cy >= 1 && at[-sy] == id;
        return (u1 && (d1 || (cy + 2 < h && at[2 * sy] == id))) || (d1 && cy >= 2 && at[-2 * sy] == id);
    }
    auto same = [&](int px, int py) { return px >= 0 && py >= 0 && px < w && py < h && grid(px, py) == id; };
    auto upTo2 = [&](int dx, int dy) { return same(cx + dx, cy + dy) ? (same(cx + 2 * dx, cy + 2 * dy) ? 2 : 1) : 0; };
    return upTo2(1, 0) + upTo2(-1, 0) >= 2 || upTo2(0, 1) + upTo2(0, -1) >= 2;
}
}  // namespace

Slot* SlotForChip::operator[](Side side) const {
    Slot* s = slot.Get();
    return s ? (*s)[side] : nullptr;
}

std::unique_ptr<BoardSolution> SlotForChip::MatchAnaliz(bool cpuAI) const {
    Chip* c = chip.Get();
    Slot* self = cell_ ? cell_ : slot.Get();
    PieceBoard* board = PieceBoard::Main();
    if (!c || !self || !board || !board->boardData) return nullptr;
    const MapBoardData& data = *board->boardData;
    const int cx = self->x, cy = self->y, id = c->id;
    if (!ColourRunPossible(data, cx, cy, id)) return nullptr;
    if (!c->IsMatchable() || c->isMuteki) return nullptr;

    // Counts equal matchable chips from the cell one way; adds their weights to `sum`.
    auto scan = [&](int dx, int dy, int& sum) {
        int n = 0;
        const int w = std::min(data.width, MapData::MaxWidth), h = std::min(data.height, MapData::MaxHeight);
        for (int px = cx + dx, py = cy + dy; px >= 0 && py >= 0 && px < w && py < h; px += dx, py += dy) {
            // The colour grid follows every seat, so a square of another colour ends the run
            // without looking at its cell or chip.
            if (data.chips(px, py) != id) break;
            // Inside the sub-board a table entry exists exactly where the level has a cell.
            Slot* s = board->slots[static_cast<size_t>(PieceBoard::Key(px, py))].Get();
            if (!s || !s->canBeCrush) break;
            Chip* o = s->GetChip();
            if (!o || o->id != id || !o->IsMatchable()) break;
            sum += o->GetPotential();
            ++n;
        }
        return n;
    };
    int sumH = 0, sumV = 0;
    int posH = scan(1, 0, sumH), negH = scan(-1, 0, sumH);
    int posV = scan(0, 1, sumV), negV = scan(0, -1, sumV);
    int H = posH + negH, V = posV + negV;
    if (H < 2 && V < 2) return nullptr;

    auto s = std::make_unique<BoardSolution>();
    s->h = H >= 2;
    s->v = V >= 2;
    s->x = cx;
    s->y = cy;
    s->color = id;
    s->posH = posH;
    s->negH = negH;
    s->posV = posV;
    s->negV = negV;
    s->count = (s->h ? H : 0) + (s->v ? V + 1 : 1);
    s->potential = (s->v ? sumV : 0) + (s->h ? sumH : 0) + c->GetPotential();
    if (H >= 4) ++s->itemBlock51Count;
    else if (H == 3) ++s->itemBlock41Count;
    if (V >= 4) ++s->itemBlock51Count;
    else if (V == 3) ++s->itemBlock41Count;
    if (s->h && s->v) s->itemBlock33Count = 1;
    if (!cpuAI) return s;

    auto count = [&](int px, int py) {
        Slot* cell = board->GetSlot(px, py);
        if (cell && cell->IsExistRockCandy()) {
            ++s->aiBackStoneCount;
        } else {
            ++s->aiBackStoneNullCount;
            if (data.rescueGinerManSize.InRange(px, py) && data.rescueGinerManSize(px, py) != RescueGingerManSize::Null)
                ++s->aiBackStoneIncludeRescueGingerManCount;
        }
    };
    if (s->h)
        for (int px = cx - negH; px <= cx + posH; ++px) count(px, cy);
    if (s->v)
        for (int py = cy - negV; py <= cy + posV; ++py) count(cx, py);
    return s;
}
