#pragma once
// Whether a piece stands exactly on a cell, inline for the per-frame passes (the fall of every
// chip and the gravity of every cell ask it each frame; the call cost as much as the test).
#include "board/cells/Slot.h"
#include "board/chips/Chip.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

[[gnu::always_inline]] inline bool ChipStandsOnCell(const Chip* c, const Slot* s) {
    // Straight through the objects: both are live.
    const engine::Transform* t = c->OwnTransformOf();
    const engine::Transform* cell = s->OwnTransformOf();
    if (t->parent() == cell) return t->localPosition() == engine::Vector3{};
    return t->position() == cell->position();
}
