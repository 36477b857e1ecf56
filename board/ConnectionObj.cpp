#include "board/ConnectionObj.h"

#include "board/GameMain.h"
#include "board/cells/Slot.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(ConnectionObj);

void ConnectionObj::Initialize() {
    if (Slot* s = slot.Get()) {
        s->gravity = false;
        s->RockCandyRemove();
    }
}

void ConnectionObj::Rescue() {
    if (destroying) return;
    destroying = true;
    const engine::Vector3 at = transform()->position();
    // Out of its cell, so the flight outlives whatever happens to the board meanwhile.
    transform()->SetParent(nullptr);
    if (GameMain* g = GameMain::main.Get()) g->ThrowCollectItem(gameObject(), CollectBlockType::LollimereConnect, 0.1f, at);
    Crush();
    ReleaseSlot();
}
