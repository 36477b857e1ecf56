/*
 * Maps a pair of chip kinds to a pooled mix effect and runs the part of its life that the mixes
 * share. Mix looks the pair up, pauses the gravity of both cells, puts the effect into the target
 * cell and starts it. A subclass then awaits CommonStart, crushes its pattern through CrushAt and
 * CrushOwnCell, clears destroingLock and awaits EndMix, or does that last part itself. The static
 * `live` list records the mixes that hold cells, so that one ending mix does not resume a cell
 * another still works in.
 */
#include "board/mix/BombMixEffect.h"

#include <string>

#include "board/PieceBoard.h"
#include "board/PieceSession.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotForChip.h"
#include "board/mix/LargeCandyMixEffect.h"
#include "board/mix/RollingCandy.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

// Fills the table on first use; the lookups call it themselves, so callers need no setup. Key
// sorts the two kinds, so a row covers both swap orders and a pair must not be listed twice:
// emplace would keep the first row and drop the second.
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
    // Pooled objects are reused, and the previous run left this false. Without the reset EndMix
    // would not wait for the new pattern.
    destroingLock = true;
    // A crush of its own cell must not end the mix: only its pattern does.
    destroyable = false;
    canMove = false;
}

void BombMixEffect::LeaveLive() {
    // Drops handles whose mix is gone along with this one, so the list does not grow with dead
    // entries.
    std::erase_if(live, [this](const engine::Ref<BombMixEffect>& r) { return !r.Get() || r.Get() == this; });
}

void BombMixEffect::OnDespawned() {
    LeaveLive();
    lockSlot = {};
    lockSlotFrom = {};
    Chip::OnDespawned();
}

// Waits frame by frame until the mix sits in a cell, then copies the cell's position and paint
// into `out`. The pattern works from these copies, so it does not depend on the cell staying
// attached to the mix.
engine::Routine BombMixEffect::CommonStart(StartState* out) {
    while (!GetSlot()) co_await engine::NextFrame{};
    Slot* cell = GetSlot();
    transform()->SetPosition(cell->transform()->position());
    SetIsMatching(true);
    if (PieceSession* g = PieceSession::Current()) g->EventCounter();
    out->sx = cell->x;
    out->sy = cell->y;
    out->paint = cell->IsPaintedJelly;
}

bool BombMixEffect::CrushAt(int x, int y, Side dir, bool paint) {
    PieceBoard* board = PieceBoard::Main();
    // Despite its name, IsInvalidCoordi is used here as true for a cell on the board, so patterns
    // may pass coordinates beyond the edges without checking them first.
    if (!board || !board->IsInvalidCoordi(x, y)) return false;
    Tell(board->steps.slotCrush, x, y, false, ScoreType::ChipCrushByItemBlock, true, 0, id, dir, paint,
         subId);
    return true;
}

void BombMixEffect::CrushOwnCell(int sx, int sy, bool paint) {
    if (PieceBoard* board = PieceBoard::Main(); board && board->IsInvalidCoordi(sx, sy))
        Tell(board->steps.slotCrush, sx, sy, false, ScoreType::None, false, 0, id, Side::Null, paint, subId);
}

// Compares only with the mix cell (lockSlot) of other live mixes, not with their lockSlotFrom. If
// another mix has started in this cell meanwhile, the cell stays paused and that mix resumes it
// later.
void BombMixEffect::ReleaseCell(Slot* cell) {
    if (!cell) return;
    for (const auto& ref : live)
        if (BombMixEffect* other = ref.Get(); other && other != this && other->lockSlot.Get() == cell) return;
    cell->ResumeGravity();
}

// The caller clears destroingLock before awaiting this; otherwise the loop never ends and the
// cells stay paused.
engine::Routine BombMixEffect::EndMix() {
    while (destroingLock) co_await engine::NextFrame{};
    LeaveLive();
    ReleaseCell(lockSlot.Get());
    ReleaseCell(lockSlotFrom.Get());
    if (!isCandyMix) ParentRemove();
    if (PieceSession* g = PieceSession::Current()) ++g->GemCrushCount;
    ReturnToPool();
}

void BombMixEffect::Mix(ChipType pa, ChipType pb, SlotForChip* slot, SlotForChip* slotFrom, int targetId, int subId,
                        Side swapDirection) {
    SpawnStringBlockType kind{};
    // The lookup comes before any change, so a pair outside the table leaves cells, paint and
    // gravity untouched.
    if (!MixTemplate(pa, pb, &kind)) return;
    Slot* cell = slot ? slot->slot.Get() : nullptr;
    Slot* from = slotFrom ? slotFrom->slot.Get() : nullptr;
    // On a jelly level one painted cell is enough to paint both. This has to happen before the mix
    // starts, because CommonStart reads the paint of the mix cell and the whole pattern then
    // crushes with it.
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
        if (PieceSession* g = PieceSession::Current()) ++g->GemCrushCount;
        return;
    }
    auto* small = dynamic_cast<SmallCandyMixEffect*>(mix);
    auto* large = dynamic_cast<LargeCandyMixEffect*>(mix);
    // The candy mixes give their cells back themselves as they roll.
    if (!small && !large) {
        mix->lockSlot = cell;
        mix->lockSlotFrom = from;
        // Removes an entry this pooled object may still have, so that it is listed once.
        mix->LeaveLive();
        live.emplace_back(mix);
    }
    slot->SetChip(mix);
    mix->transform()->SetParent(slot->transform(), false);
    mix->transform()->SetLocalPosition({});
    // The ids must be set before the effect starts, since its crushes pass them on and some mixes
    // choose their visual by `id`.
    mix->id = targetId;
    mix->targetId = targetId;
    mix->subId = subId;
    if (!small && !large) mix->StartMixEffect();
    if (BombPair(pa, pb).CompareTo(ChipType::SimpleBomb, ChipType::CandyChip))
        SoundSFX::PlayCapDelay(mix, 0.2f, SFXIndex::Fusion);
    else
        SoundSFX::PlayCap(SFXIndex::Fusion);
    if (small) {
        mix->ReleaseCell(cell);
        mix->ReleaseCell(from);
        small->transform()->SetPosition(slot->transform()->position());
        small->CreateMix(swapDirection);
    } else if (large) {
        large->transform()->SetPosition(slot->transform()->position());
        large->Rolling(swapDirection, cell, from);
    } else if (from) {
        from->PauseGravity(0.24f);
    }
}
