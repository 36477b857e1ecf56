/*
 * Sends the chip resting in an entry cell to a linked target cell. Start resolves the target from
 * its id, and Update asks the animation hook to move the chip when the target is empty.
 */
#include "board/cells/SlotTeleport.h"

#include <cmath>

#include "board/PieceBoard.h"
#include "board/PieceSession.h"
#include "board/cells/Slot.h"
#include "board/chips/Chip.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(SlotTeleport);

SlotTeleport::int2 SlotTeleport::ConvertIDtoPosition(int teleportID) {
    // Id 30 gives row 2 and column 29 - 24 = 5. Rounding down matters for the default id 0, which
    // gives row -1, off the board.
    const int row = static_cast<int>(std::floor(static_cast<float>(teleportID - 1) / 12.0f));
    return {(teleportID - 1) - 12 * row, row};
}

void SlotTeleport::Start() {
    slot = GetComponent<Slot>();
    Initialize();
}

void SlotTeleport::Initialize() {
    const int2 p = ConvertIDtoPosition(targetID);
    PieceBoard* board = PieceBoard::Main();
    target = board ? board->GetSlot(p.x, p.y) : nullptr;
    if (Slot* t = target.Get()) t->teleportTarget = true;
}

void SlotTeleport::Update() {
    Slot* s = slot.Get();
    Slot* t = target.Get();
    if (!s || !t || !PieceSession::CanIGravity()) return;
    Chip* c = s->GetChip();
    if (!c || !c->canMove || t->GetChip() || s->GetBlock()) return;
    // Only once it has arrived: a chip still sliding in waits.
    const engine::Vector3 at = c->transform()->position(), cell = s->transform()->position();
    if (at.x != cell.x || at.y != cell.y) return;
    const float now = engine::Time::time();
    if (now - lastTime < delay) return;
    // The delay restarts only if the hook accepts, so a refused chip is tried again next frame.
    if (Ask(PieceSession::animations.teleportChip, false, c, t)) lastTime = now;
}
