/*
 * Keeps a drink that loses a level when a crush carries its id, and leaves the board at zero.
 * BlockCrush filters the hits and CrushSpriteDrink lowers the level, keeping sprite and block code
 * in step or reporting the goal and freeing the cell.
 */
#include "board/blocks/SpriteDrink.h"

#include "board/PieceSession.h"
#include "board/cells/Slot.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/SpriteRenderer.h"

VEX_REGISTER_COMPONENT(SpriteDrink);

namespace {
// Each id owns three codes in a row: id 2 with level index 1 gives 51 + 6 + 1 = 58.
IBlockType Code(int id, int levelIndex) { return static_cast<IBlockType>(51 + 3 * id + levelIndex); }
}  // namespace

void SpriteDrink::Initialize() {
    if (Slot* s = slot.Get()) s->gravity = false;
    eventCountBorn = CurrentEventCount();
}

void SpriteDrink::Initialize(int id, int level) {
    Initialize();
    DrinkID = id;
    // The level comes in counted from 0 and is kept as the number of hits left, so index 2 needs
    // three.
    Level = level + 1;
    blockType = Code(id, level);
    ShowLevel();
}

void SpriteDrink::Start() {
    BlockInterface::Start();
    ShowLevel();
}

void SpriteDrink::ShowLevel() {
    if (Level < 1 || Level > static_cast<int>(levelSprites.size())) return;
    if (auto* r = GetComponent<engine::SpriteRenderer>()) r->sprite = levelSprites[static_cast<size_t>(Level - 1)];
}

void SpriteDrink::BlockCrush(int fromCrushId, int subId) {
    // One event counts once, and Initialize stores the current one, so a new drink ignores the
    // event it appeared in. A hit with a foreign id uses the event up too.
    if (eventCountBorn == CurrentEventCount()) return;
    eventCountBorn = CurrentEventCount();
    if (DrinkID == fromCrushId || DrinkID == subId) CrushSpriteDrink();
}

void SpriteDrink::CrushSpriteDrink() {
    if (destroying) return;
    --Level;
    if (Level > 0) {
        ShowLevel();
        blockType = Code(DrinkID, Level - 1);
        // The block is set on its slot again after its code has changed.
        if (Slot* s = slot.Get()) s->SetBlock(this);
        return;
    }
    destroying = true;
    if (PieceSession* g = PieceSession::Current()) Tell(g->steps.decreaseCollect, CollectBlockType::CarbonatedDrink, true);
    Crush();
    ReleaseSlot();
    if (engine::GameObject* eff = GetCrushPoolObject()) {
        eff->transform()->SetPosition(transform()->position());
        DespawnCrushPoolObject(eff, 1.0f);
    }
    if (Slot* s = slot.Get())
        if (PieceSession* g = PieceSession::Current()) Tell(g->steps.checkRescueGingerMan, s->x, s->y);
    Destroy(gameObject());
}
