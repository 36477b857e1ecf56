/*
 * Keeps a fruit box closed to falling chips until RemoveBlock takes it away, and lets a drag
 * marker find the cell of the box or chip it shares an object with.
 */
#include "board/blocks/FruitsBox.h"

#include "board/ContentAssistant.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotGravity.h"
#include "board/chips/Chip.h"
#include "engine/GameObject.h"
#include "engine/PoolManager.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(FruitsBox);
VEX_REGISTER_COMPONENT(FruitsBoxDragEnable);

void FruitsBox::Initialize() {
    if (Slot* s = slot.Get()) s->gravity = false;
    // Runs after the gravity flag is cleared, so the recalculation sees this cell as closed.
    SlotGravity::Reshading();
}

void FruitsBox::RemoveBlock() {
    if (destroying) return;
    if (ContentAssistant* content = ContentAssistant::main.Get(); content && content->Has("BlockCrush"))
        if (engine::GameObject* eff = content->GetItem("BlockCrush", transform()->position())) Destroy(eff, 1.0f);
    Crush();
    ReleaseSlot();
    // Only an object its pool has spawned can go back there; a box made any other way is
    // destroyed.
    if (engine::PoolManager::IsSpawned(gameObject())) engine::PoolManager::Despawn(gameObject());
    else Destroy(gameObject());
}

void FruitsBoxDragEnable::Start() {
    if (GetComponent<FruitsBox>()) putType = PutType::FruitsBox;
    else if (GetComponent<Chip>()) putType = PutType::Chip;
}

// Start must have set `putType` first; before that this does nothing. It reads the cell as it is
// now, so call it again after a chip moves.
void FruitsBoxDragEnable::SetParentSlot() {
    switch (putType) {
        case PutType::Chip:
            if (Chip* c = GetComponent<Chip>()) parentSlot = c->GetSlot();
            break;
        case PutType::FruitsBox:
            if (FruitsBox* b = GetComponent<FruitsBox>()) parentSlot = b->slot;
            break;
        case PutType::None: break;
    }
}
