/*
 * Fills an empty generator cell with a new chip, one attempt per frame. Generate first checks that
 * gravity may run and that the cell is free, then tries its sources in a fixed order: goal pieces
 * still owed, weighted special drops, the drop list, and random chips once the list index has
 * reached its limit. Chips are requested through the board's step hooks, which are given the cell.
 */
#include "board/cells/SlotGenerator.h"

#include "board/PieceBoard.h"
#include "board/PieceSession.h"
#include "board/blocks/BlockInterface.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotForChip.h"
#include "board/chips/Chip.h"
#include "engine/Random.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(SlotGenerator);

SlotGenerator::SlotGenerator() {
    slot = gameObject()->GetComponent<Slot>();
    slotForChip = gameObject()->GetComponent<SlotForChip>();
    if (Slot* s = slot.Get()) {
        s->generator = true;
        // The offset points against the drop direction, so a cell that drops down gets its chips
        // one slotoffset above it and one that drops right gets them from the left.
        switch (s->dropDirection) {
            case DropDirection::Down: vCreateOffset = {0, PieceBoard::slotoffset, 0}; break;
            case DropDirection::Right: vCreateOffset = {-PieceBoard::slotoffset, 0, 0}; break;
            case DropDirection::Left: vCreateOffset = {PieceBoard::slotoffset, 0, 0}; break;
            case DropDirection::Up: vCreateOffset = {0, -PieceBoard::slotoffset, 0}; break;
        }
    }
}

void SlotGenerator::Generate() {
    PieceSession* g = PieceSession::Current();
    PieceBoard* board = PieceBoard::Main();
    Slot* s = slot.Get();
    if (!g || !board || !board->boardData || !MapData::main || !s || !slotForChip) return;
    g->isJustGenerateChip = false;
    if (!PieceSession::CanIGravity() || s->GetChip() || s->block || s->isPausingGravity) return;
    const int x = s->x, y = s->y;
    const engine::Vector3 spawn = s->transform()->position() + vCreateOffset;
    MapData& level = *MapData::main;

    // Created minus those already collected (target minus remaining) is the number still in play.
    // With 3 created, a target of 5 and 3 remaining, 3 - 5 + 3 = 1 is in play, so a keepShow count
    // of 2 allows one more. The second test stops the supply once the whole target has been
    // created.
    if (g->createdBringDownCount - g->targetBringDownCount + g->targetBringDownRemainCount <
            level.keepShowBringDownObjectCount &&
        g->createdBringDownCount < g->targetBringDownCount && board->bringDownGenerator.InRange(x, y) &&
        board->bringDownGenerator(x, y)) {
        if (level.target == GoalTarget::BringDown) {
            Tell(board->steps.bringDownChip, x, y, spawn);
            return;
        }
        if (level.target == GoalTarget::CollectCracker && g->canMakeOreoCracker) {
            Tell(board->steps.oreoCrackerChip, x, y, spawn);
            return;
        }
    }

    // A special kind through the factory, moved to the spawn point; a plain chip otherwise.
    auto make = [&](ChipType type, int color) {
        Powerup p = MapData::ChipTypeToPowerup(type);
        if (p == Powerup::None) {
            Tell(board->steps.newSimpleChip, x, y, spawn, color);
        } else if (Chip* c = Ask<Chip*>(board->steps.addPowerup, nullptr, x, y, p, color)) {
            // The factory takes no spawn point, so the chip is moved there afterwards; the null
            // fallback leaves nothing to move.
            c->transform()->SetPosition(spawn);
        }
    };

    BoardPosition pos(x, y);
    if (MapDataGeneratorSpecialDrop* special = board->dicGeneratorSpecialDrop.Find(pos)) {
        if (special->totalProb == 0 || g->isGameResult) {
            Tell(board->steps.newRandomSimpleChip, x, y, spawn);
        } else {
            // Weighted draw by running sum: with weights 30, 50 and 20, an r of 45 fails against
            // 30 and passes against 80, so the second entry is made.
            int r = engine::Random::Range(0, special->totalProb);
            int sum = 0;
            for (const MapDataDropProbBlock& e : special->dropBlocks) {
                sum += e.prob;
                if (r < sum && e.prob >= 1) {
                    int color = e.chipColor == 0 ? 0 : e.chipColor - 1;
                    if (MapData::ChipTypeToPowerup(e.chipType) == Powerup::Chameleon)
                        Tell(board->steps.newRandomSimpleChip, x, y, spawn);
                    else
                        make(e.chipType, color);
                    break;
                }
            }
        }
    } else if (generatorDropIndex >= MaxDropListEntries) {
        Tell(board->steps.newRandomSimpleChip, x, y, spawn);
    } else if (MapDataGeneratorDrop* drop = board->dicGeneratorDrop.Find(pos)) {
        const MapDataDropBlock& e = drop->dropBlocks[static_cast<size_t>(generatorDropIndex)];
        // List colours are stored one up: 0 asks the board for a random colour, 3 means colour 2.
        int color = e.chipColor == 0 ? board->boardData->GetRandomChip() : e.chipColor - 1;
        make(e.chipType, color);
        // Only a list drop advances the index, so a goal piece made in between uses up no entry.
        ++generatorDropIndex;
    }
    Tell(board->steps.setChipPositionNextDownChip, x, y);
    g->isJustGenerateChip = true;
}
