/*
 * Turns the data index the list hands over into a first level and a ball count, then redraws the
 * segment from the player's progress. The lock is switched last because it reads the first level
 * stored just before. Segments are reused for other levels, so a shown ball gets its whole look
 * set again, whether its level is cleared or not.
 */
#include "screens/lobby/LevelCellView.h"

#include <string>

#include "core/PlayerDataManager.h"
#include "core/ServerDataTable.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "screens/lobby/LobbyMap.h"

VEX_REGISTER_COMPONENT(LevelCellView);

void LevelCellView::Awake() {
    BaseScrollCell::Awake();
    if (!_rectTransform) _rectTransform = gameObject()->rectTransform();
    // Has to run before the first redraw, which puts the cleared sprite over these. A slot without
    // an image still adds a null, so the indices keep matching buttonList.
    normalSprites_.clear();
    for (auto& ball : buttonList) {
        engine::Image* img = ball ? ball->GetComponent<engine::Image>() : nullptr;
        normalSprites_.push_back(img ? img->sprite : nullptr);
    }
}

void LevelCellView::SetCell(int beginIndex, int cellCount) {
    _beginIndex = beginIndex;
    _cellCount = cellCount;
    RefreshCell();
}

void LevelCellView::PrivateDataCallBack(int index) {
    // Index 4 gives levels 25 to 30. With a last level of 100, index 16 begins at 97 and shows 4
    // balls; index 17 begins at 103 and shows none.
    const int begin = lobbymap::SegmentBegin(index);
    // No ball above the last level: the segment shows only the levels up to it.
    SetCell(begin, lobbymap::ShownBalls(begin, ServerDataTable::MAX_LEVEL));
    setlocked();
}

void LevelCellView::RefreshCell() {
    PlayerDataManager* player = PlayerDataManager::Instance();
    const int cur = player->CurrentLevelNo;
    for (int i = 0; i < static_cast<int>(buttonList.size()); ++i) {
        UILevelBallButtonEvent* ball = buttonList[i].Get();
        if (!ball) continue;
        if (i >= _cellCount) {
            ball->gameObject()->SetActive(false);
            continue;
        }
        ball->gameObject()->SetActive(true);
        const int L = _beginIndex + i;
        ball->level = L;
        engine::Transform* t = ball->transform();
        if (engine::Transform* label = t->Find("TextLevel"))
            if (auto* text = label->gameObject()->GetComponent<engine::Text>()) text->SetText(std::to_string(L));
        engine::GameObject* disabled = t->Find("Disabled") ? t->Find("Disabled")->gameObject() : nullptr;
        engine::Image* img = ball->GetComponent<engine::Image>();
        if (L < cur) {
            if (disabled) disabled->SetActive(false);
            if (img) img->sprite = SpriteLevelBallCleared;
            ball->ShowStar(true, player->GetStarNumByLevel(L));
            ball->SetAnimator(false);
        } else {
            if (img && i < static_cast<int>(normalSprites_.size())) img->sprite = normalSprites_[i];
            if (disabled) disabled->SetActive(L > cur);
            ball->ShowStar(false, 0);
            ball->SetAnimator(L == cur);
        }
        if (engine::Transform* current = t->Find("Current")) current->gameObject()->SetActive(L == cur);
    }
    // The height is looked up by ball count: 4 balls take 820, an empty segment 0. A count outside
    // the table leaves the size as it was.
    engine::RectTransform* rt = _rectTransform.Get();
    if (rt && _cellCount >= 0 && _cellCount < static_cast<int>(cellHeight.size()))
        rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, static_cast<float>(cellHeight[_cellCount]));
}

void LevelCellView::setlocked() {
    // At level 30 the lock is on the segment that begins at 31; at level 31 it moves to the one
    // that begins at 61.
    if (engine::GameObject* lock = locked.Get())
        lock->SetActive(_beginIndex == lobbymap::LockBegin(PlayerDataManager::Instance()->CurrentLevelNo));
}
