#pragma once
// What the cell boosters do to the board, shared by the booster buttons and the scripted
// plays: the hammer's crush with its working blocks, the candy pack's ring clear and the line
// boosters' line bomb. A bring-down chip on the target cell is set aside and put back, so it
// survives the pack and the lines.
#include "core/model/BoosterType.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class BlockInterface;
class Chip;
class Slot;

namespace booster_action {

// The hammer crushes a cell that can be crushed: a block decides for itself; without one the
// cell must hold a chip that is neither a bring-down chip nor a candy chip.
bool HammerAccepts(const Slot* cell);
// The hammer's crush of the cell and, at once, the step of the working block that stood on it.
void HammerCrush(int x, int y);
// A candy factory spews, a slime parent and a pastry bag take the booster's hit; told apart by
// the block object's type, not its code.
void ProcessWorkingBlock(BlockInterface* block, BoosterType kind);

// The chip a booster keeps out of its own blast and puts back afterwards.
struct SetAside {
    engine::Ref<Chip> chip;
    // Back into the cell, when it is still alive and the cell is free.
    void PutBack(Slot* cell);
};

// The candy pack's burst on (x, y) after its pack landed: the cell's chip (or block) goes, then
// rings grow from the cell over the whole board, one ring each 0.1 s, and the chip set aside
// comes back. Chips stay where they are until it ends.
engine::Routine CandyPackBurst(int x, int y);
// The line booster: a line bomb of the cell's colour fires from (x, y).
void FireLine(int x, int y, bool horizontal);

}  // namespace booster_action
