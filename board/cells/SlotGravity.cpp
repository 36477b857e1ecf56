/*
 * Moves chips from cell to cell while gravity is allowed. GravityReaction hands the held chip
 * straight on if the next cell in the drop direction is open, and otherwise tries the two
 * diagonals through Slide. When nothing can move, RestAt notes the board clock and the chips in
 * the way, and StillAtRest lets later passes stop early until something changes. Slides also
 * depend on shadow, a single board-wide answer from ComputeShadow that is copied into the movers.
 */
#include "board/cells/SlotGravity.h"

#include <string>

#include "board/PieceBoard.h"
#include "board/PieceSession.h"
#include "board/blocks/BlockInterface.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotForChip.h"
#include "board/chips/Chip.h"
#include "board/chips/ChipOnCell.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(SlotGravity);

namespace {
void PassOnAtCell(Slot* s) {
    if (SlotGravity* sg = s->slotGravity.Get()) sg->GravityReaction();
}
// The assignment runs during static initialisation; the comma expression exists only to give the
// constant a value. It lets chip code reach the mover through a function pointer.
[[maybe_unused]] const bool passOnAtCellHooked = (Chip::passOnAtCell = PassOnAtCell, true);
}  // namespace

namespace {
// Slot::GetChip inlined for the per-frame pass over every cell.
Chip* ChipHeldIn(const Slot* s) {
    SlotForChip* h = s->Holder();
    return h ? h->chip.Get() : nullptr;
}
}  // namespace

SlotGravity::SlotGravity() {
    slot = gameObject()->GetComponent<Slot>();
    slotForChip = gameObject()->GetComponent<SlotForChip>();
}

void SlotGravity::Awake() {
    cell_ = GetComponent<Slot>();
    holder_ = GetComponent<SlotForChip>();
    slot = cell_;
    slotForChip = holder_;
}

namespace {
// The chip that keeps a cell from being open (for a cell that would be open without it).
Chip* ChipClosing(const Slot* t) { return t && t->gravity && !t->isPausingGravity ? ChipHeldIn(t) : nullptr; }
}  // namespace

// A null argument means that neighbour played no part in the decision. A cell shut for a reason
// other than its chip also stores an empty handle, because losing that chip would not open it.
void SlotGravity::RestAt(const Slot* down, const Slot* left, const Slot* right) {
    restAt_ = BoardClock::Now();
    restChips_[0] = ChipClosing(down);
    restChips_[1] = ChipClosing(left);
    restChips_[2] = ChipClosing(right);
}

bool SlotGravity::StillAtRest() const {
    // One tick anywhere on the board ends the rest; the cost is a single full look, after which
    // RestAt can note the new time.
    if (restAt_ != BoardClock::Now()) return false;
    // An empty handle was taken from no chip; a destroyed chip reads null.
    for (const engine::Ref<Chip>& r : restChips_)
        if (r.Key() != 0 && !r.Get()) return false;
    return true;
}

// Returns true if a chip dropped straight on at least once; a slide does not change the result.
// After a drop the loop goes round again to look at what the holder has now.
bool SlotGravity::GravityReaction() {
    bool moved = false;
    while (PieceSession::CanIGravity()) {
        if (StillAtRest()) return moved;
        SlotForChip* holder = holder_ ? holder_ : slotForChip.Get();
        Slot* self = cell_ ? cell_ : slot.Get();
        if (!holder || !self) return moved;
        Chip* c = holder->GetChip();
        chip = c;
        if (!c || !c->canMove) {
            // Nothing here reads a neighbour, and a chip destroyed meanwhile ends here too.
            RestAt(nullptr, nullptr, nullptr);
            return moved;
        }
        Slot* down = self->GetNearSlotDropDown();
        const bool fall = down && down->gravity && !ChipHeldIn(down) && !down->isPausingGravity;
        if (!fall) {
            if (self->DropLock()) {
                // Under a drop lock the diagonals are not consulted, so only the chip below can
                // end this rest.
                RestAt(down, nullptr, nullptr);
                return moved;
            }
            // A resting chip between full cells pays no more than these two looks: nothing
            // it could do depends on whether it stands on its place, the dearest look.
            auto open = [](const Slot* t) { return t && t->gravity && !t->isPausingGravity && !ChipHeldIn(t); };
            Slot* left = self->GetNearSlotDropDownLeft();
            Slot* right = self->GetNearSlotDropDownRight();
            if (!open(left) && !open(right)) {
                RestAt(down, left, right);
                return moved;
            }
        }
        // A chip still on its way ends the pass without RestAt, so the next frame looks again
        // until it has arrived.
        if (!ChipStandsOnCell(c, self)) return moved;
        if (fall) {
            // A straight drop ends the chain of slides, so the guard in Slide no longer bars the
            // cell the chip last slid from.
            c->slidFrom = nullptr;
            down->SetChip(c);
            moved = true;
            continue;
        }
        // A fixed order would favour one side whenever both diagonals are open.
        if (engine::Random::value() > 0.5f) {
            SlideLeft();
            SlideRight();
        } else {
            SlideRight();
            SlideLeft();
        }
        return moved;
    }
    return moved;
}

// Works on the chip field, which GravityReaction sets before it slides anything, and checks the
// target afresh because an earlier slide may have changed the board.
bool SlotGravity::Slide(Slot* target) {
    Chip* c = chip.Get();
    if (!c || !target || !target->gravity || target->isPausingGravity || target->GetChip()) return false;
    if (!target->GetShadow() || target->GetChipShadow()) return false;
    Slot* self = slot.Get();
    // Without this test, two cells that are each other's diagonal would pass the chip back and
    // forth without end.
    if (c->slidFrom.Get() == target) {
        // Said once, as the chip arrives; it rests here after that.
        if (c->move && self)
            engine::Log::Warning("SlotGravity: cells (" + std::to_string(self->x) + "," + std::to_string(self->y) + ") and (" +
                                 std::to_string(target->x) + "," + std::to_string(target->y) +
                                 ") slide into each other: the chip stays in the first");
        return false;
    }
    c->slidFrom = self;
    target->SetChip(c);
    return true;
}

void SlotGravity::SlideLeft() {
    if (Slot* s = slot.Get()) Slide(s->GetNearSlotDropDownLeft());
}

void SlotGravity::SlideRight() {
    if (Slot* s = slot.Get()) Slide(s->GetNearSlotDropDownRight());
}

// Walks the full MaxWidth by MaxHeight grid, not the level's own size, so one missing cell already
// gives true. No board also counts as shadowed.
bool SlotGravity::ComputeShadow() {
    PieceBoard* board = PieceBoard::Main();
    if (!board) return true;
    for (int x = 0; x < MapData::MaxWidth; ++x) {
        for (int y = 0; y < MapData::MaxHeight; ++y) {
            Slot* s = board->slots[static_cast<size_t>(PieceBoard::Key(x, y))].Get();
            if (!s) return true;
            // An unblocked teleport target ends the walk of its column; the cells after it are not
            // tested.
            if (!s->block && s->teleportTarget) break;
            if (!s->gravity || !s->GetNearSlotDropUp() || s->isPausingGravity) return true;
        }
    }
    return false;
}

void SlotGravity::Shading() { shadow = ComputeShadow(); }

void SlotGravity::Reshading() {
    PieceBoard* board = PieceBoard::Main();
    if (!board || !board->slotGroup) return;
    // Computed once, since the answer is the same for all movers.
    bool flag = ComputeShadow();
    for (SlotGravity* g : board->slotGroup->GetComponentsInChildren<SlotGravity>(true)) g->shadow = flag;
}
