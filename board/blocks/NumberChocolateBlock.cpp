/*
 * Holds a numbered chocolate as a block until ActiveNumberChocolate is called with its own number,
 * then puts a chip with the same colour and number in its cell and removes itself.
 */
#include "board/blocks/NumberChocolateBlock.h"

#include "board/cells/Slot.h"
#include "board/chips/NumberChocolateChip.h"
#include "board/spawn/SpawnString.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/SpriteRenderer.h"

VEX_REGISTER_COMPONENT(NumberChocolateBlock);

void NumberChocolateBlock::Initialize() {
    if (Slot* s = slot.Get()) s->gravity = false;
}

void NumberChocolateBlock::Initialize(int id, int number) {
    Initialize();
    colorID = id;
    inOrder = number;
    // The block code follows the colour: id 2 gives 72.
    blockType = static_cast<IBlockType>(70 + id);
    ShowNumber();
}

void NumberChocolateBlock::Start() {
    BlockInterface::Start();
    ShowNumber();
}

void NumberChocolateBlock::ShowNumber() {
    // Sprites are stored from number 1, so number 3 shows index 2; a number out of range keeps the
    // current sprite.
    if (inOrder < 1 || inOrder > static_cast<int>(deactiveBlockSprites.size())) return;
    if (auto* r = GetComponent<engine::SpriteRenderer>()) r->sprite = deactiveBlockSprites[static_cast<size_t>(inOrder - 1)];
}

void NumberChocolateBlock::ActiveNumberChocolate(int number) {
    if (number != inOrder || destroying) return;
    Slot* s = slot.Get();
    if (!s) return;
    engine::GameObject* obj = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::NumberChocolate);
    auto* chip = obj ? obj->GetComponent<NumberChocolateChip>() : nullptr;
    // Without a chip the block stays whole, so a later call can try again.
    if (!chip) {
        if (obj) engine::PoolManager::Despawn(obj);
        return;
    }
    obj->transform()->SetPosition(transform()->position());
    obj->SetName("NumberChocolate_" + std::to_string(s->x) + "x" + std::to_string(s->y));
    chip->Initialize(colorID, inOrder);
    // The chip enters before the block lets go, so the cell is not empty when released.
    s->SetChip(chip);
    destroying = true;
    Crush();
    ReleaseSlot();
    Destroy(gameObject());
}
