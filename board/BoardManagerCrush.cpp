// Crush and score of one cell, cell moves and the neighbour refresh.
#include <cmath>

#include "board/BoardManager.h"
#include "board/GameMain.h"
#include "board/SessionOutlet.h"
#include "board/blocks/BlockInterface.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotGravity.h"
#include "board/cells/Wall.h"
#include "board/chips/Chip.h"
#include "engine/Tween.h"

// Crushing one board square starts in SlotCrush, which passes the hit to the moving and rotating
// slot lists, treats the coating of a cell without a block, then scores and destroys the chip. It
// ends in BlockCrush, and its result is returned, so true means that a block on this square took
// the hit, not that a chip went. MoveSlot carries a cell and its board data to another square.
// Neighbour links are not updated by that, so RefreshNearSlots has to follow once the moves are
// done.
bool BoardManager::SlotCrush(int x, int y, bool radius, ScoreType scoreType, bool includeCrushChip,
                             int addScoreBlockCount, int fromCrushId, Side crushDir, bool doPaintJelly, int subId) {
    if (!boardData || !MapData::main) return false;
    for (auto& m : boardData->listMovingSlot) m.CheckTriggerCrushSlot(x, y);
    for (auto& r : boardData->listRotationSlot) r.CheckTriggerCrushSlot(x, y);
    GameMain* g = GameMain::main.Get();
    Slot* s = GetSlot(x, y);
    if (s) {
        // An uncrushable cell stops everything here, neighbours included. A missing cell does not:
        // it falls through to BlockCrush, which can still hit the blocks around the gap.
        if (!s->canBeCrush) return false;
        if (BlockInterface* b = s->GetBlock()) {
            // BlockCrush spreads only from a cell without a block, so this matters if the block is
            // gone by the time it looks.
            if (b->blockType == IBlockType::ChocolateJail || b->blockType == IBlockType::GreenSlimeChild) radius = false;
        } else {
            switch (MapData::main->target) {
                case GoalTarget::RescueVS:
                    if (g && g->currentTurn != VSTurn::Player) s->RockCandyFill();
                    else s->RockCandyCrush();
                    break;
                case GoalTarget::Jelly:
                    if (doPaintJelly) s->PaintJelly(true);
                    break;
                default: s->RockCandyCrush(); break;
            }
        }
    }
    if (includeCrushChip && s) {
        // A chip with isMuteki set is neither scored nor destroyed, but the block part below still
        // runs.
        if (Chip* c = s->GetChip(); c && !c->isMuteki) {
            SetScore(x, y, scoreType, c->id, addScoreBlockCount);
            // An inactive chip has already scored by now; it just isn't destroyed.
            if (c->gameObject()->activeInHierarchy()) {
                const bool alongRow = crushDir == Side::Right || crushDir == Side::Left;
                const bool alongColumn = crushDir == Side::Top || crushDir == Side::Bottom;
                // A bomb crushed along its own axis is swapped for the other axis first: an HBomb
                // hit with Side::Left becomes a ColorVBomb. From then on c is what AddPowerup
                // returned, hence the null test before DestroyChip.
                if (c->chipType == ChipType::HBomb && alongRow) c = AddPowerup(x, y, Powerup::ColorVBomb, -1);
                else if (c->chipType == ChipType::VBomb && alongColumn) c = AddPowerup(x, y, Powerup::ColorHBomb, -1);
                if (c) c->DestroyChip(fromCrushId, crushDir, false);
            }
        }
    }
    return BlockCrush(x, y, radius, fromCrushId, subId);
}

// The cell is looked up only after the wait, so the crush hits whatever stands on the square by
// then. The result of SlotCrush is dropped.
void BoardManager::DelaySlotCrush(float delay, int x, int y, bool radius, ScoreType scoreType, bool includeCrushChip,
                                  int addScoreBlockCount, int fromCrushId, Side crushDir, bool doPaintJelly,
                                  int subId) {
    StartCoroutine([=, this]() -> engine::Routine {
        co_await engine::WaitSeconds{delay};
        SlotCrush(x, y, radius, scoreType, includeCrushChip, addScoreBlockCount, fromCrushId, crushDir,
                  doPaintJelly, subId);
    });
}

void BoardManager::SetScore(int x, int y, ScoreType scoreType, int colorId, int addScoreBlockCount) {
    GameMain* g = GameMain::main.Get();
    if (!g || !MapData::main) return;
    // In RescueVS only the player's turn earns points.
    if (MapData::main->target == GoalTarget::RescueVS && g->currentTurn != VSTurn::Player) return;
    Slot* s = GetSlot(x, y);
    if (!s || scoreType == ScoreType::None) return;
    int points = ScoreManager::GetScoreUnit(scoreType);
    if (addScoreBlockCount > 0) points += addScoreBlockCount * ScoreManager::baseBlockScore;
    // Combo 0 counts as 1. With a unit of 20, a block score of 10, three blocks and combo 2, the
    // sum is (20 + 30) * 2 = 100; in bonus time it stays 50.
    if (!g->isBonusTime) points *= std::max(1, g->ComboCount);
    Tell(sessionSteps.addScore, *g, points);
    Tell(sessionOutlet.hud.scoreShown, points, s->transform()->position(), colorId);
}

bool BoardManager::BlockCrush(int x, int y, bool radius, int fromCrushId, int subId) {
    Slot* s = GetSlot(x, y);
    if (s && !s->canBeCrush) return false;
    // Only an empty square or a cell without a block spreads the hit to its four straight
    // neighbours. Their blocks have no effect on the return value.
    if ((!s || !s->GetBlock()) && radius) {
        for (Side side : Utils::straightSides) {
            const int nx = x + Utils::SideOffsetX(side), ny = y + Utils::SideOffsetY(side);
            Slot* n = GetSlot(nx, ny);
            if (n && !n->canBeCrush) continue;
            BlockInterface* b = n ? n->GetBlock() : nullptr;
            if (b && b->CanBeCrushedByNearSlot()) b->BlockCrush(fromCrushId, subId);
        }
    }
    BlockInterface* own = s ? s->GetBlock() : nullptr;
    if (!own) return false;
    // Read before the call, which may change it. A block already on its way out still gets the
    // hit, but the caller is told false.
    const bool wasLeaving = own->destroying;
    own->BlockCrush(fromCrushId, subId);
    return !wasLeaving;
}

float BoardManager::MoveSlot(int fromX, int fromY, int targetX, int targetY, float movingTime, engine::Ease easeType) {
    Slot* s = GetSlot(fromX, fromY);
    if (!s || !boardData || !boardData->slots.InRange(targetX, targetY)) return movingTime;
    // Whatever was registered on the target is overwritten, so that square must be vacated first.
    // Source and target must differ, or the next line would wipe the cell just stored.
    slots[static_cast<size_t>(Key(targetX, targetY))] = s;
    slots[static_cast<size_t>(Key(fromX, fromY))] = nullptr;
    MapBoardData& d = *boardData;
    d.slots(targetX, targetY) = true;
    d.slots(fromX, fromY) = false;
    d.chips(targetX, targetY) = d.chips(fromX, fromY);
    d.blocks(targetX, targetY) = d.blocks(fromX, fromY);
    d.tunnel(targetX, targetY) = d.tunnel(fromX, fromY);
    // No chip is left behind, and the colour grid says so.
    d.chips(fromX, fromY) = -1;
    d.blocks(fromX, fromY) = IBlockType::None;
    d.tunnel(fromX, fromY) = 0;
    d.safeObsSlot(targetX, targetY) = d.safeObsSlot(fromX, fromY);
    s->x = targetX;
    s->y = targetY;
    engine::Vector3 to = GetSlotPosition(targetX, targetY);
    float dist = engine::Vector3::Distance(s->transform()->position(), to);
    // The cube root keeps long moves short: one square takes movingTime, eight squares only twice
    // that. The distance starts at the drawn position, so a cell caught halfway through a slide
    // gets less time.
    float t = movingTime * std::cbrt(dist / slotoffset);
    engine::Tweens::Move(s->transform(), to, t).SetEase(easeType);
    return t;
}

void BoardManager::RefreshWall() {
    for (auto& w : listWall)
        if (Wall* wall = w.Get()) wall->Initialize();
}

void BoardManager::RefreshNearSlots() {
    // Neighbours are found from each slot's own x and y, so these must already hold the new
    // square.
    for (Slot* s : AllSlots())
        for (Side side : Utils::allSides) s->SetNearSlot(side, GetNearSlot(s->x, s->y, side));
    RefreshWall();
    RefreshTunnelWall();
    SlotGravity::Reshading();
}

void BoardManager::SetChipPositionNextDownChip(int x, int y) {
    Slot* s = GetSlot(x, y);
    Chip* c = s ? s->GetChip() : nullptr;
    Slot* down = s ? s->GetNearSlotDropDown() : nullptr;
    Chip* below = down ? down->GetChip() : nullptr;
    // Only a chip that is already moving is followed; otherwise the position stays as it is.
    if (!c || !below || !below->move) return;
    engine::Vector3 p = below->transform()->position();
    switch (s->dropDirection) {
        // The chip goes one square behind the lower one, against the drop direction, and takes its
        // velocity so the gap stays even as both fall.
        case DropDirection::Down: p.y += slotoffset; break;
        case DropDirection::Right: p.x -= slotoffset; break;
        case DropDirection::Left: p.x += slotoffset; break;
        case DropDirection::Up: p.y -= slotoffset; break;
    }
    c->transform()->SetPosition(p);
    c->velocity = below->velocity;
}
