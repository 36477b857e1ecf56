/*
 * Carries out booster effects on one cell: a hammer hit, a candy pack burst and a line bomb in
 * either direction. Each looks the cell up through BoardManager and does nothing when there is
 * none. The burst and the line share one path: hit what stands in the cell, keep a chip that must
 * survive in a SetAside, put an effect piece in its place and let it go off, then seat the kept
 * chip again.
 */
#include "board/BoosterAction.h"

#include <array>

#include "board/BoardManager.h"
#include "board/GameMain.h"
#include "board/blocks/BlockInterface.h"
#include "board/blocks/CandyFactory.h"
#include "board/blocks/GreenSlime.h"
#include "board/blocks/PastryBag.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotForChip.h"
#include "board/chips/Chip.h"
#include "board/level/MapData.h"
#include "board/mix/RainbowMixes.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PoolManager.h"
#include "engine/Tween.h"
#include "engine/ui/Camera.h"

namespace booster_action {

namespace {

// Both ends count. The test rests on the numeric values of IBlockType, so renumbering that enum
// changes which blocks FireLine treats as digging.
bool IsDiggingBlockWithHitPoints(IBlockType t) {
    const int v = static_cast<int>(t);
    return v >= 21 && v <= 26;
}

// Reads the level's board data, not the block object in the cell; a missing board or a cell
// outside the grid gives None.
IBlockType BlockCode(int x, int y) {
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->boardData || !board->boardData->blocks.InRange(x, y)) return IBlockType::None;
    return board->boardData->blocks(x, y);
}

// Takes the chip out of its cell without crushing it.
void TakeOut(SetAside& aside, Chip* chip) {
    // With no chip, aside stays empty and PutBack later does nothing.
    if (!chip) return;
    aside.chip = chip;
    chip->ParentRemove();
}

}  // namespace

// A block decides alone, and the chip in its cell is not looked at. Only without a block does the
// chip's own type count.
bool HammerAccepts(const Slot* cell) {
    if (!cell || !cell->canBeCrush) return false;
    if (BlockInterface* block = cell->GetBlock()) return block->EnableBoosterHammer();
    const Chip* chip = cell->GetChip();
    return chip && !chip->destroing && chip->chipType != ChipType::BringDown && chip->chipType != ChipType::CandyChip;
}

// Null and block kinds not named here pass through without effect, so callers may hand over
// whatever block they find.
void ProcessWorkingBlock(BlockInterface* block, BoosterType kind) {
    if (!block) return;
    if (auto* factory = dynamic_cast<CandyFactory*>(block)) factory->SpewCandyByBooster(kind);
    else if (auto* slime = dynamic_cast<GreenSlimeParent*>(block)) slime->CrushByBooster(kind);
    else if (auto* bag = dynamic_cast<PastryBag*>(block)) bag->CrushByBooster(kind);
}

void HammerCrush(int x, int y) {
    BoardManager* board = BoardManager::main.Get();
    Slot* cell = board ? board->GetSlot(x, y) : nullptr;
    if (!cell) return;
    // The block that stood there works on even when the crush took it off the cell.
    engine::Ref<BlockInterface> before = cell->GetBlock();
    board->SlotCrush(x, y, false, ScoreType::ChipCrushByItemBlock, true, 0, -1, Side::Null, false, -1);
    SoundSFX::Play(SFXIndex::GameItemUseHammer);
    BlockInterface* working = before.Get();
    // Reached when the cell had no block before the crush or that block's Ref has gone null; a
    // block now in the cell then gets the call.
    if (!working) working = cell->GetBlock();
    ProcessWorkingBlock(working, BoosterType::Hammer);
}

// Emptying chip first makes a second call do nothing. A chip in the cell that is already being
// destroyed does not count as filling it, so the kept chip is still seated.
void SetAside::PutBack(Slot* cell) {
    Chip* c = chip.Get();
    chip = nullptr;
    if (!c || c->destroing || !cell) return;
    Chip* now = cell->GetChip();
    if (now && !now->destroing) {
        // Never seat two chips in one cell: the kept chip goes back to its pool.
        engine::Log::Warning("Booster: the cell " + std::to_string(cell->x) + "," + std::to_string(cell->y) +
                             " was filled before its chip came back");
        c->ReturnToPool();
        return;
    }
    cell->SetChip(c);
    if (SlotForChip* holder = cell->slotForChip.Get()) c->transform()->SetPosition(holder->transform()->position());
}

engine::Routine CandyPackBurst(int x, int y) {
    BoardManager* board = BoardManager::main.Get();
    Slot* cell = board ? board->GetSlot(x, y) : nullptr;
    if (!cell) co_return;
    SetAside aside;
    // Without a block only a BringDown chip is kept and another chip is destroyed. With a block,
    // the block takes the hit and a live chip left in the cell is kept whatever its type.
    if (!cell->GetBlock()) {
        if (Chip* c = cell->GetChip()) {
            if (c->chipType == ChipType::BringDown) TakeOut(aside, c);
            else c->DestroyChip(-1, Side::Null, false);
        }
    } else {
        board->BlockCrush(x, y, false, -1, -1);
        if (Chip* c = cell->GetChip(); c && !c->destroing) TakeOut(aside, c);
    }
    // A rainbow-on-rainbow piece in the cell runs the pack's ring clear to its end.
    engine::GameObject* obj = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::RainbowRainbowMixEffect);
    auto* mix = obj ? obj->GetComponent<RainbowRainbowMixEffect>() : nullptr;
    if (mix) {
        cell->SetChip(mix);
        mix->transform()->SetParent(cell->transform(), false);
        mix->transform()->SetLocalPosition({});
        mix->id = -1;
        co_await mix->BoosterKingCandyEffect();
    } else {
        engine::Log::Warning("Booster: no candy pack burst piece could be made");
        // The object may exist without the component; it goes back only if the pool counts it as
        // spawned.
        if (obj && engine::PoolManager::IsSpawned(obj)) engine::PoolManager::Despawn(obj);
    }
    // The board may be gone after the wait, so board and cell are looked up anew and not through
    // the earlier pointers.
    if ((board = BoardManager::main.Get())) aside.PutBack(board->GetSlot(x, y));
}

// Runs without a wait, so unlike the burst it puts the chip back through the same cell pointer.
void FireLine(int x, int y, bool horizontal) {
    BoardManager* board = BoardManager::main.Get();
    Slot* cell = board ? board->GetSlot(x, y) : nullptr;
    if (!cell) return;
    SetAside aside;
    int color = 0;
    const bool digging = cell->GetBlock() && IsDiggingBlockWithHitPoints(BlockCode(x, y));
    if (!cell->GetBlock()) {
        if (Chip* c = cell->GetChip()) {
            if (BoardManager::IsInvalidChipID(c->id)) color = c->id;
            if (c->chipType == ChipType::BringDown) TakeOut(aside, c);
            else c->DestroyChip(-1, Side::Null, false);
        }
    } else {
        // A digging block is left out of this crush, but a live chip in its cell is still set
        // aside before the bomb is added.
        if (!digging) board->BlockCrush(x, y, false, -1, -1);
        if (Chip* c = cell->GetChip(); c && !c->destroing) TakeOut(aside, c);
    }
    const Powerup line = horizontal ? Powerup::ColorHBomb : Powerup::ColorVBomb;
    if (Chip* bomb = board->AddPowerup(x, y, line, color)) {
        bomb->transform()->SetLocalPosition({});
        // A block still standing has had its hit: the bomb fires instead of hitting it again.
        bomb->DestroyChip(-1, Side::Null, cell->GetBlock() != nullptr);
    } else {
        engine::Log::Warning("Booster: no line bomb could be made at " + std::to_string(x) + "," + std::to_string(y));
    }
    // Runs also when no bomb was made, so the kept chip is not lost.
    aside.PutBack(cell);
}

}  // namespace booster_action
