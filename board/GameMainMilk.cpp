// The milk path of a milk-path level (the flood from the enter gate, its spreading and the
// connection end) and the rescue figures the covers free.
#include <algorithm>

#include "board/BoardManager.h"
#include "board/GameMain.h"
#include "board/ConnectionObj.h"
#include "board/RescueGingerMan.h"
#include "board/blocks/BlockInterface.h"
#include "board/blocks/RescueFriend.h"
#include "board/cells/Slot.h"
#include "core/SoundSFX.h"
#include "core/Utils.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(RescueGingerMan);

namespace {
// RemainCheckLollimere takes this key apart again with division and remainder, so the two must
// change together. If MaxHeight were 9, (2, 3) would give 21, and 21 / 9 = 2, 21 % 9 = 3.
int CheckKey(int x, int y) { return y + x * MapData::MaxHeight; }

// A diagonal is open through its first straight neighbour milk entered, else the second.
bool DiagonalOpen(const Slot& s, Side side) {
    Side first = Side::Null, second = Side::Null;
    switch (side) {
        case Side::TopRight: first = Side::Top, second = Side::Right; break;
        case Side::TopLeft: first = Side::Top, second = Side::Left; break;
        case Side::BottomRight: first = Side::Bottom, second = Side::Right; break;
        case Side::BottomLeft: first = Side::Bottom, second = Side::Left; break;
        default: return true;
    }
    Slot* a = s[first];
    // Reads isFillSweet, while the passes below test IsFilledSweet; the two flags are not
    // interchangeable. A missing neighbour counts as closed.
    if (a && a->isFillSweet) return true;
    Slot* b = s[second];
    return b && b->isFillSweet;
}

// A cell that fails this stays dry and also stops the flood, since CheckLollimere returns before
// looking at its neighbours.
bool TakesMilk(const Slot& s) { return !s.IsExistRockCandy() && !s.isRailRoad; }
}  // namespace

// Floods depth first from one cell. True means the exit was reached with no friend left to rescue,
// and it ends the search at once; false covers every other outcome.
bool GameMain::CheckLollimere(int x, int y) {
    if (!isPlaying) return false;
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->IsInvalidCoordi(x, y)) return false;  // true for a square on the board
    // Marked before the neighbours are visited, or two adjacent cells would call each other
    // without end. Dry cells are marked too.
    isChecked[static_cast<size_t>(CheckKey(x, y))] = true;
    Slot* s = board->GetSlot(x, y);
    if (!s || !TakesMilk(*s)) return false;
    // Runs again for cells already filled, because the marks are cleared for a new pass; FillMilk
    // must bear repeated calls.
    s->FillMilk();
    if (BlockInterface* b = s->GetBlock()) {
        if (auto* f = dynamic_cast<RescueFriend*>(b)) f->Rescue();
        else if (auto* c = dynamic_cast<ConnectionObj*>(b)) c->Rescue();
    }
    for (Side side : Utils::allSides) {
        Slot* n = (*s)[side];
        // The slot lookup comes before the key, so a neighbour outside the current board is
        // dropped before its coordinates index isChecked.
        if (!n || !board->GetSlot(n->x, n->y) || isChecked[static_cast<size_t>(CheckKey(n->x, n->y))]) continue;
        if (Utils::IsDiagonalSide(side) && !DiagonalOpen(*s, side)) continue;
        // The front waits for this cell's first filling step, so it moves a cell per step.
        if (s->IsEnableContinuousDiagonalFill() && CheckLollimere(n->x, n->y)) return true;
    }
    // Reaching the exit sets isConnectedOnlyLollimere even while friends remain. The result is
    // then false, and a later pass can return true once their count is zero.
    if (board->boardData && board->boardData->IsExitPosition(x, y)) {
        isConnectedOnlyLollimere = true;
        return board->remainRescueFriendInBoard == 0;
    }
    return false;
}

// Continues from filled cells that the flood from the gate did not reach. It relies on the marks
// of that flood, so it must run after it in the same pass.
bool GameMain::RemainCheckLollimere() {
    BoardManager* board = BoardManager::main.Get();
    if (!board) return false;
    for (size_t i = 0; i < isChecked.size(); ++i) {
        if (isChecked[i]) continue;
        const int x = static_cast<int>(i) / MapData::MaxHeight, y = static_cast<int>(i) % MapData::MaxHeight;
        Slot* s = board->GetSlot(x, y);
        if (s && s->IsFilledSweet && CheckLollimere(x, y)) return true;
    }
    return false;
}

// Fills cells beside milk and then reports whether the spreading has come to rest. Without a board
// it returns true, so a caller waiting on it is not held up.
bool GameMain::CheckRemainSlotHaveToFillMilk() {
    BoardManager* board = BoardManager::main.Get();
    if (!board) return true;
    std::vector<Slot*> cells;
    for (int x = 0; x < MapData::MaxWidth; ++x)
        for (int y = 0; y < MapData::MaxHeight; ++y)
            if (Slot* s = board->GetSlot(x, y); s && TakesMilk(*s)) cells.push_back(s);
    for (Slot* s : cells) {
        for (Side side : Utils::allSides) {
            if (Utils::IsDiagonalSide(side) && !DiagonalOpen(*s, side)) continue;
            Slot* n = (*s)[side];
            if (n && n->IsFilledSweet && !s->IsFilledSweet) {
                s->FillMilk();
                break;
            }
        }
    }
    for (Slot* s : cells) {
        if (s->IsFilledSweet) continue;
        // Diagonals are left out here: a dry cell touching milk just at a corner does not count as
        // unfinished.
        for (Side side : {Side::Top, Side::Bottom, Side::Right, Side::Left})
            if (Slot* n = (*s)[side]; n && n->IsFilledSweet) return false;
    }
    return true;
}

engine::Routine GameMain::LollimereRoutine() {
    co_await engine::WaitSeconds{0.6f};
    for (;;) {
        // Without this the flood would stop at the gate, whose neighbours would still be marked
        // from the pass before.
        isChecked.fill(false);
        // Waiting here also suspends the flood, so no new connection is sought while the board is
        // moving on. The board is read afresh afterwards because it may have changed.
        if (isConnectedLollimere && isTurnResultEnd) co_await waitConnectedLollimere();
        BoardManager* board = BoardManager::main.Get();
        if (!isConnectedLollimere && board && board->boardData) {
            const MapBoardData& data = *board->boardData;
            if (CheckLollimere(data.gateEnterX, data.gateEnterY) || RemainCheckLollimere()) isConnectedLollimere = true;
        }
        CheckRemainSlotHaveToFillMilk();
        co_await engine::NextFrame{};
    }
}

engine::Routine GameMain::waitConnectedLollimere() {
    if (!MapData::main || MapData::main->target != GoalTarget::Lollimere) co_return;
    co_await Utils::WaitFor([] { return CanIWait(); }, 0.1f);
    // CheckRemainSlotHaveToFillMilk stands first because it also does the filling:
    // LollimereRoutine is suspended meanwhile, and the milk would otherwise stop spreading.
    while (!(CheckRemainSlotHaveToFillMilk() && IsCompletedThrowCollectItem() && completeBombCandyFactory))
        co_await engine::NextFrame{};
    if (isConnectedLollimere) {
        if (BoardManager* board = BoardManager::main.Get()) co_await board->GoNextMapOrClear();
        // Cleared after the move has finished; LollimereRoutine looks for a connection again once
        // this is false.
        isConnectedLollimere = false;
        isConnectedOnlyLollimere = false;
    }
}

// ---- rescue figures ----

void GameMain::CheckRescueGingerMan(int x, int y) {
    BoardManager* board = BoardManager::main.Get();
    if (!board) return;
    // A crush can fall on any cell of a figure: find the figure whose patch holds it.
    for (auto it = board->ObjRescueGingerMan.begin(); it != board->ObjRescueGingerMan.end(); ++it) {
        engine::GameObject* obj = it->second.Get();
        RescueGingerMan* figure = obj ? obj->GetComponent<RescueGingerMan>() : nullptr;
        if (!figure || !figure->Covers(x, y)) continue;
        for (int i = 0; i < figure->Height(); ++i) {
            for (int j = 0; j < figure->Width(); ++j) {
                // The patch runs from the anchor towards higher x and lower y: anchor (3, 5) with
                // width 2 and height 3 covers x 3 to 4 and y 5 to 3.
                Slot* s = board->GetSlot(figure->anchorX + j, figure->anchorY - i);
                if (!s) continue;
                // One cell still covered keeps the whole figure in place, so the search ends
                // without touching the others.
                if (s->IsExistRockCandy()) return;
                if (BlockInterface* b = s->GetBlock()) {
                    const IBlockType t = b->blockType;
                    // The range test depends on the SpriteDrink values standing together in the
                    // enum, from 1_HP1 to 3_HP3.
                    if (t == IBlockType::ChocolateJail || t == IBlockType::GreenSlimeChild ||
                        (t >= IBlockType::SpriteDrink_1_HP1 && t <= IBlockType::SpriteDrink_3_HP3))
                        return;
                }
            }
        }
        if (!board->GetSlot(figure->anchorX, figure->anchorY)) return;
        engine::Ref<engine::GameObject> ref = obj;
        const RescueGingerManSize size = figure->size;
        // Removed before the animation starts, so another crush on the patch cannot free the
        // figure twice. Erasing inside the loop is allowed because the method returns without
        // using the iterator again.
        board->ObjRescueGingerMan.erase(it);
        StartCoroutine([this, ref, size] { return AnimateRescueGingerManObject(ref, size); });
        return;
    }
}

void GameMain::CheckAllRescueGingerMan() {
    BoardManager* board = BoardManager::main.Get();
    if (!board) return;
    // The anchors are copied first because CheckRescueGingerMan erases from the map, which must
    // not happen while it is being iterated.
    std::vector<std::pair<int, int>> anchors;
    for (auto& [key, ref] : board->ObjRescueGingerMan)
        if (engine::GameObject* o = ref.Get())
            if (auto* f = o->GetComponent<RescueGingerMan>()) anchors.emplace_back(f->anchorX, f->anchorY);
    for (auto [x, y] : anchors) CheckRescueGingerMan(x, y);
}

engine::Routine GameMain::AnimateRescueGingerManObject(engine::Ref<engine::GameObject> figure, RescueGingerManSize size) {
    engine::GameObject* obj = figure.Get();
    if (!obj) co_return;
    // The launch count falls before the one-second wait, so IsGameSuccess(true) already sees this
    // figure as collected.
    PrevThrowCollectItem(CollectBlockType::RescueGingerMan);
    // A figure 2 wide and 1 high gets "Rotation"; a square or upright one gets "NoRotation".
    if (auto* f = obj->GetComponent<RescueGingerMan>())
        f->trigger = RescueGingerManSizeWidth(size) > RescueGingerManSizeHeight(size) ? "Rotation" : "NoRotation";
    SoundSFX::Play(SFXIndex::GingerManRemove);
    co_await engine::WaitSeconds{1.0f};
    // If the figure was destroyed during the wait, the goal is counted directly without a flight.
    // The false matters: the launch count was already lowered above.
    if (!figure.Get()) {
        DecreaseCollect(CollectBlockType::RescueGingerMan, false);
        co_return;
    }
    const engine::Vector3 at = figure->transform()->position();
    // Out of its group, so a sub-board move cannot take it mid-flight.
    figure->transform()->SetParent(nullptr);
    // The landing count falls inside the throw, when the figure reaches its icon.
    ThrowCollectItem(figure.Get(), CollectBlockType::RescueGingerMan, 0.1f, at);
}
