/*
 * Builds the column of level segments once and scrolls it to the player's level. Start creates the
 * cells and keeps them in _listCell, which UpdateCell later goes through to refresh them without
 * building anew.
 */
#include "screens/lobby/ChoiceLevelScreen.h"

#include <algorithm>

#include "core/PlayerDataManager.h"
#include "core/ServerDataTable.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/TypeRegistry.h"
#include "screens/lobby/LobbyMap.h"

VEX_REGISTER_COMPONENT(ChoiceLevelScreen);

void ChoiceLevelScreen::Start() {
    _listCell.clear();
    const int cur = PlayerDataManager::Instance()->CurrentLevelNo;
    const int maxLevel = ServerDataTable::MAX_LEVEL;
    const int B = lobbymap::BlockEnd(cur, maxLevel);
    const int a = lobbymap::Rows(cur, maxLevel);
    // The number of balls in the block's last segment: a block ending at 30 gives 6, one ending at
    // 32 gives 2.
    const int rest = B % CELL_COUNT == 0 ? CELL_COUNT : B % CELL_COUNT;
    engine::Transform* parent = CellContent ? CellContent.Get() : transform();
    // Runs one past the block's segments: cell a is the locked one above it, and a - 1 is the
    // block's last.
    for (int i = a; i >= 0; --i) {
        engine::GameObject* go = CellPrefab ? engine::Instantiate(CellPrefab, parent) : nullptr;
        auto* cell = go ? go->GetComponent<LevelCellView>() : nullptr;
        if (!cell) continue;
        engine::Vector3 p = go->transform()->localPosition();
        go->transform()->SetLocalPosition({p.x, p.y, 0});
        go->transform()->SetLocalScale({1, 1, 1});
        // Segment 0 begins at level 1, segment 2 at level 13.
        const int begin = CELL_COUNT * i + 1;
        int count = i == a - 1 ? rest : CELL_COUNT;
        // No ball above the last level: the segment above a capped block shows nothing.
        count = std::min(count, lobbymap::ShownBalls(begin, maxLevel));
        cell->SetCell(begin, count);
        if (i == a) cell->setlocked();
        _listCell.emplace_back(cell);
    }
    // Levels below 5 stay at the start; from there each level moves the column by 193 units, so
    // level 5 gives -223 and level 10 gives -1188.
    if (engine::RectTransform* content = ContentRect.Get())
        content->SetAnchoredPosition(cur < 5 ? engine::Vector2(0, 0) : engine::Vector2(0, 742.0f - 193.0f * cur));
}

void ChoiceLevelScreen::UpdateCell() {
    for (auto& cell : _listCell)
        if (LevelCellView* c = cell.Get()) c->RefreshCell();
}
