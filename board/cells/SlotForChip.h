#pragma once
// The chip holder of a cell: seats a chip and keeps the sub-board's colour grid in step, and
// runs the run scan through the cell (MatchAnaliz).
#include <memory>

#include "board/BoardClock.h"
#include "board/PieceSession.h"
#include "core/Utils.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class Chip;
class Slot;

class SlotForChip : public engine::Behaviour {
public:
    // Read by the gravity pass: every seat ticks the board clock.
    TickedRef<Chip> chip;
    engine::Ref<Slot> slot;

    SlotForChip();

    Slot* operator[](Side side) const;
    Chip* GetChip() const { return chip.Get(); }
    // The cell on this holder's own object once it woke (null before): no handle look-up.
    Slot* OwnCell() const { return cell_; }
    void SetChip(Chip* c);
    // Empties the holder without touching the colour grid (the cell writes it).
    void ClearChip() { chip = nullptr; }

    // A match through this cell, or null. Allocates only when it finds one.
    std::unique_ptr<BoardSolution> MatchAnaliz(bool cpuAI) const;

protected:
    void Awake() override;

private:
    // The cell on this holder's own object: it lives exactly as long as the holder.
    Slot* cell_ = nullptr;
};
