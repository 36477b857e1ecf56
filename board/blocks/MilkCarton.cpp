/*
 * Counts each hit on a carton as one row of milk in the session, shared by all cartons. The hit
 * that reaches the target allows crackers and clears every bell and carton from the board.
 */
#include "board/blocks/MilkCarton.h"

#include "board/PieceBoard.h"
#include "board/PieceSession.h"
#include "board/cells/Slot.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(MilkCarton);

void MilkCarton::Initialize() {
    if (Slot* s = slot.Get()) s->gravity = false;
}

void MilkCarton::BlockCrush(int, int) {
    if (destroying) return;
    PieceSession* g = PieceSession::Current();
    PieceBoard* board = PieceBoard::Main();
    if (!g) return;
    ++g->curOreoMilkHeight;
    if (board) Tell(board->steps.generateMilkTileRow, g->curOreoMilkHeight);
    // At or above: a milk that starts above its target never meets it exactly.
    if (g->curOreoMilkHeight < g->targetOreoMilkHeight) return;
    // With a target of 5, the hit that raises 4 to 5 gets here.
    destroying = true;
    g->canMakeOreoCracker = true;
    if (!board) return;
    for (auto& bell : board->listCowBell)
        if (engine::GameObject* b = bell.Get()) Destroy(b);
    board->listCowBell.clear();
    // Swapped into a local list first, so clearing cartons cannot change the list being walked.
    // The carton that was hit is already marked `destroying`, which DestroyMilkCarton does not
    // check.
    std::vector<engine::Ref<MilkCarton>> cartons;
    cartons.swap(board->listMilkCarton);
    for (auto& c : cartons)
        if (MilkCarton* m = c.Get()) m->DestroyMilkCarton();
}

void MilkCarton::DestroyMilkCarton() {
    destroying = true;
    Crush();
    ReleaseSlot();
    Destroy(gameObject());
}
