/*
 * Shared steps that concrete blocks use while they live on a cell and when they leave it:
 * registering and spawning the crush object, clearing the level grid code, freeing the cell and
 * placing effects. ChocolateJail and Crow leave by calling Crush, then ReleaseSlot, then
 * destroying their object. Both calls find the cell through `slot`, so it must still be set when
 * they run.
 */
#include "board/blocks/BlockInterface.h"

#include "board/PieceBoard.h"
#include "board/PieceSession.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotGravity.h"
#include "board/spawn/SpawnString.h"
#include "engine/Instantiate.h"
#include "engine/PoolManager.h"
#include "engine/ui/SpriteRenderer.h"

void BlockInterface::Awake() {
    if (!PrefabCrushPoolObject) return;
    // Added whenever the pool lacks it, so a pool made after the first sub-board still gets it.
    engine::ObjectPool* pool = engine::PoolManager::GetPool("GamePlaying");
    const std::string& name = PrefabCrushPoolObject->root().name;
    // The root's name is the pool key here and in GetCrushPoolObject, so both must build it the
    // same way.
    if (pool && !pool->HasTemplate(name)) pool->AddTemplate(PrefabCrushPoolObject, name);
}

void BlockInterface::Crush() {
    destroying = true;
    Slot* s = slot.Get();
    PieceBoard* board = PieceBoard::Main();
    // A cell outside the grid leaves the grid untouched, but the block still counts as leaving.
    if (s && board && board->boardData && board->boardData->blocks.InRange(s->x, s->y))
        board->boardData->blocks(s->x, s->y) = IBlockType::None;
}

void BlockInterface::OnDespawned() {
    // A reused block must not start as leaving, because subclasses ignore hits while `destroying`
    // is set.
    destroying = false;
    if (auto* r = GetComponent<engine::SpriteRenderer>()) r->color = engine::Color::white();
}

engine::GameObject* BlockInterface::GetCrushPoolObject() {
    if (!PrefabCrushPoolObject) return nullptr;
    return engine::PoolManager::Spawn("GamePlaying", PrefabCrushPoolObject->root().name);
}

void BlockInterface::DespawnCrushPoolObject(engine::GameObject* despawnObj, float despawnTime) {
    if (!despawnObj || !PrefabCrushPoolObject) return;
    if (despawnTime > 0) engine::PoolManager::Despawn(despawnObj, despawnTime);
    else engine::PoolManager::Despawn(despawnObj);
}

void BlockInterface::ShowSprites(bool show) {
    for (engine::SpriteRenderer* r : GetComponentsInChildren<engine::SpriteRenderer>(true)) r->SetEnabled(show);
}

int BlockInterface::CurrentEventCount() {
    PieceSession* g = PieceSession::Current();
    return g ? g->eventCount : 0;
}

void BlockInterface::ReleaseSlot() {
    if (Slot* s = slot.Get()) {
        s->gravity = true;
        // Another block may already stand on the cell, so only this block's own entry is cleared.
        if (s->GetBlock() == this) s->SetBlock(nullptr);
    }
    SlotGravity::Reshading();
}

engine::GameObject* BlockInterface::PlaceEffect(SpawnStringEffectType type, const engine::Vector3& at, float life) {
    const std::string name = SpawnStringEffect::Get(type);
    engine::ObjectPool* pool = engine::PoolManager::HasPool("GameEffect") ? engine::PoolManager::GetPool("GameEffect") : nullptr;
    // A missing pool or template gives null, so a caller that ignores the result needs no check of
    // its own.
    if (!pool || !pool->HasTemplate(name)) return nullptr;
    engine::GameObject* eff = SpawnStringEffect::GetSpawnEffectObject(type);
    if (!eff) return nullptr;
    eff->transform()->SetPosition(at);
    if (life > 0) engine::PoolManager::Despawn(eff, life);
    return eff;
}
