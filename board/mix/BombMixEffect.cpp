#include "board/mix/BombMixEffect.h"

#include <string>

#include "board/GameMain.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotForChip.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

void BombMixEffect::Initialize() {
    if (isInit) return;
    isInit = true;
    using C = ChipType;
    using S = SpawnStringBlockType;
    const std::pair<BombPair, S> rows[] = {
        {{C::SimpleBomb, C::SimpleBomb}, S::SimpleSimpleMixEffect},
        {{C::VBomb, C::VBomb}, S::HVBombMixEffect},
        {{C::HBomb, C::HBomb}, S::HVBombMixEffect},
        {{C::HBomb, C::VBomb}, S::HVBombMixEffect},
        {{C::VBomb, C::SimpleBomb}, S::SimpleVBombMixEffect},
        {{C::HBomb, C::SimpleBomb}, S::SimpleHBombMixEffect},
        {{C::RainbowBomb, C::SimpleChip}, S::RainbowChipMixEffect},
        {{C::RainbowBomb, C::RainbowBomb}, S::RainbowRainbowMixEffect},
        {{C::RainbowBomb, C::SimpleBomb}, S::RainbowSimpleMixEffect},
        {{C::RainbowBomb, C::HBomb}, S::RainbowHBombMixEffect},
        {{C::RainbowBomb, C::VBomb}, S::RainbowVBombMixEffect},
        {{C::CandyChip, C::CandyChip}, S::LargeCandyMixEffect},
        {{C::CandyChip, C::HBomb}, S::SmallCandyHVBombMixEffect},
        {{C::CandyChip, C::VBomb}, S::SmallCandyHVBombMixEffect},
        {{C::CandyChip, C::SimpleBomb}, S::SmallCandySimpleBombMixEffect},
        {{C::CandyChip, C::RainbowBomb}, S::SmallCandyRainbowBombMixEffect},
    };
    for (const auto& [pair, kind] : rows) data.emplace(pair.Key(), kind);
}

bool BombMixEffect::ContainsPair(const BombPair& pair) {
    Initialize();
    return data.count(pair.Key()) > 0;
}

bool BombMixEffect::ContainsPair(ChipType pa, ChipType pb) { return ContainsPair(BombPair(pa, pb)); }

bool BombMixEffect::MixTemplate(ChipType pa, ChipType pb, SpawnStringBlockType* out) {
    Initialize();
    auto it = data.find(BombPair(pa, pb).Key());
    if (it == data.end()) return false;
    if (out) *out = it->second;
    return true;
}

void BombMixEffect::OnSpawned() {
    Chip::OnSpawned();
    destroingLock = true;
}

void BombMixEffect::Mix(ChipType pa, ChipType pb, SlotForChip* slot, SlotForChip* slotFrom, int targetId, int subId,
                        Side swapDirection) {
    (void)swapDirection;
    SpawnStringBlockType kind{};
    if (!MixTemplate(pa, pb, &kind)) return;
    Slot* cell = slot ? slot->slot.Get() : nullptr;
    Slot* from = slotFrom ? slotFrom->slot.Get() : nullptr;
    if (MapData::main && MapData::main->target == GoalTarget::Jelly && cell && from &&
        (cell->IsPaintedJelly || from->IsPaintedJelly)) {
        cell->PaintJelly(true);
        from->PaintJelly(true);
    }
    lockGravitySlot = cell;
    lockGravitySlotFrom = from;
    if (cell) cell->PauseGravity(0);
    if (from) from->PauseGravity(0);
    engine::GameObject* obj = SpawnStringBlock::GetSpawnBlockObject(kind);
    BombMixEffect* mix = obj ? obj->GetComponent<BombMixEffect>() : nullptr;
    if (!mix || !slot) {
        // No template for this mix yet: the two cells fill again as after any crush.
        engine::Log::Warning("BombMixEffect: no mix template " + SpawnStringBlock::Get(kind));
        if (obj && engine::PoolManager::IsSpawned(obj)) engine::PoolManager::Despawn(obj);
        if (cell) cell->ResumeGravity();
        if (from) from->ResumeGravity();
        if (GameMain* g = GameMain::main.Get()) ++g->GemCrushCount;
        return;
    }
    slot->SetChip(mix);
    mix->transform()->SetParent(slot->transform(), false);
    mix->transform()->SetLocalPosition({});
    mix->id = targetId;
    mix->targetId = targetId;
    mix->subId = subId;
    mix->StartMixEffect();
    SoundSFX::PlayCap(SFXIndex::Fusion);
    if (from) from->PauseGravity(0.24f);
}
