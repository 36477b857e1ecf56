/*
 * Takes one level off the block per crush event and swaps the sprite to match. When none is left
 * it reports the goal, frees the cell, and keeps the hidden object for RemoveDelay while the crush
 * effect plays.
 */
#include "board/blocks/Crunky.h"

#include "board/PieceSession.h"
#include "board/cells/Slot.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/SpriteRenderer.h"

VEX_REGISTER_COMPONENT(Crunky);

void Crunky::Initialize() {
    if (Slot* s = slot.Get()) s->gravity = false;
    eventCountBorn = CurrentEventCount();
    ShowLevel();
}

void Crunky::ShowLevel() {
    if (level < 1 || level > static_cast<int>(levelSprites.size())) return;
    if (auto* r = GetComponent<engine::SpriteRenderer>()) r->sprite = levelSprites[static_cast<size_t>(level - 1)];
}

void Crunky::BlockCrush(int, int) {
    // One event may call this more than once. The stored count lets only the first call through,
    // and Initialize presets it so the event that made the block cannot hit it.
    if (eventCountBorn == CurrentEventCount()) return;
    eventCountBorn = CurrentEventCount();
    --level;
    SoundSFX::Play(SFXIndex::CrackerRemove);
    if (level > 0) {
        ShowLevel();
        return;
    }
    if (destroying) return;
    destroying = true;
    if (PieceSession* g = PieceSession::Current()) Tell(g->steps.decreaseCollect, CollectBlockType::Crunky, true);
    Crush();
    ReleaseSlot();
    ShowSprites(false);
    if (engine::GameObject* eff = GetCrushPoolObject()) {
        eff->transform()->SetPosition(transform()->position());
        DespawnCrushPoolObject(eff, RemoveDelay);
    }
    Destroy(gameObject(), RemoveDelay);
}
