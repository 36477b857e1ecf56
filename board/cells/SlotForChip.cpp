/*
 * Seats a chip in a cell, keeping the holder, the chip's parentSlot and the board's colour grid in
 * step.
 */
#include "board/cells/SlotForChip.h"

#include "board/PieceBoard.h"
#include "board/cells/Slot.h"
#include "board/chips/Chip.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(SlotForChip);

SlotForChip::SlotForChip() { slot = gameObject()->GetComponent<Slot>(); }

void SlotForChip::Awake() {
    cell_ = GetComponent<Slot>();
    slot = cell_;
}

void SlotForChip::SetChip(Chip* c) {
    // Null is ignored here; ClearChip is what empties a seat.
    if (!c) return;
    if (Chip* old = chip.Get(); old && old != c) old->parentSlot = nullptr;
    chip = c;
    if (c->transform()->parent()) c->transform()->SetParent(transform(), true);
    PieceBoard* board = PieceBoard::Main();
    MapBoardData* data = board ? board->boardData : nullptr;
    // The cell left behind is cleared first: a chip going from (3,4) to (3,3) leaves -1 at (3,4)
    // before its own value is written at (3,3).
    if (SlotForChip* prev = c->parentSlot.Get(); prev && prev != this) {
        prev->chip = nullptr;
        if (Slot* ps = prev->slot.Get(); ps && data && data->chips.InRange(ps->x, ps->y)) data->chips(ps->x, ps->y) = -1;
    }
    c->parentSlot = this;
    if (Slot* s = slot.Get(); s && data && data->chips.InRange(s->x, s->y))
        data->chips(s->x, s->y) = c->chipType == ChipType::BringDown ? 2 : c->id;
}
