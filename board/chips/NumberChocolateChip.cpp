/*
 * Gives a numbered chocolate its colour and sprite, and on a crush asks for the next number and
 * reports the collected piece.
 */
#include "board/chips/NumberChocolateChip.h"

#include "board/PieceSession.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/SpriteRenderer.h"

VEX_REGISTER_COMPONENT(NumberChocolateChip);

void NumberChocolateChip::Initialize(int colour, int number) {
    id = colorID = colour;
    inOrder = number;
    // Sprites lie colour by colour, nine each: colour 2, number 3 gives 2 * 9 + 3 - 1 = 20. An
    // index outside the list keeps the old sprite.
    const int index = colour * 9 + number - 1;
    if (index >= 0 && index < static_cast<int>(activeBlockSprites.size()))
        if (auto* r = GetComponent<engine::SpriteRenderer>()) r->sprite = activeBlockSprites[static_cast<size_t>(index)];
}

engine::Routine NumberChocolateChip::DestroyChipFunction() {
    canMove = false;
    SetIsMatching(true);
    co_await engine::WaitSeconds{0.1f};
    if (PieceSession* g = PieceSession::Current()) {
        Tell(g->steps.activeNumberChocolate, inOrder + 1);
        Tell(g->steps.decreaseCollect, CollectBlockType::NumberChocolate, true);
    }
    // Off its cell and out of the match count before it goes back, so neither is left behind.
    canMove = true;
    ParentRemove();
    SetIsMatching(false);
    ReturnToPool();
    if (PieceSession* g = PieceSession::Current()) ++g->GemCrushCount;
}
