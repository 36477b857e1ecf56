/*
 * Shows one goal of the level: its picture, the count still to collect and a check once it is met.
 * SetData sets the goal and passes its count to UpdateTargetCount, which later updates also use;
 * Reset returns to the count SetData stored.
 */
#include "screens/hud/InGameUICollectBlock.h"

#include <algorithm>
#include <string>

#include "board/BoardManager.h"
#include "board/GameMain.h"
#include "core/SceneControlManager.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(InGameUICollectBlock);

namespace {

bool InTestPlay() { return SceneControlManager::Instance()->OldSceneType == SceneType::MapTool; }

int RescueOnBoard() {
    BoardManager* board = BoardManager::main.Get();
    return board ? board->remainRescueFriendInBoard : 0;
}

}  // namespace

// With a count of 5 and 2 friends on the board, a rescue goal shows 2, but 5 in test play. Other
// goals show the count, never below 0.
int InGameUICollectBlock::ShownCount(CollectBlockType type, int count, bool inTestPlay, int rescueOnBoard) {
    if (type == CollectBlockType::RescueFriend && !inTestPlay) return rescueOnBoard;
    return std::max(0, count);
}

void InGameUICollectBlock::SetData(CollectBlockType _collectType, int _targetCount,
                                   std::shared_ptr<const engine::Sprite> sprite) {
    ShowCheck(false);
    targetCount = _targetCount;
    collectType = _collectType;
    if (engine::Image* image = ImageTarget.Get()) {
        image->sprite = std::move(sprite);
        image->SetNativeSize();
    }
    // Type and count must be stored by now, because the update chooses its display by the type.
    UpdateTargetCount(targetCount, 0);
}

void InGameUICollectBlock::UpdateTargetCount(int _targetCount, int param1) {
    (void)param1;
    if (collectType == CollectBlockType::LollimereConnect) {
        // The milk path is met or not: a count means nothing here.
        if (engine::Text* text = TextTargetCount.Get()) text->gameObject()->SetActive(false);
        GameMain* game = GameMain::main.Get();
        if (game && game->isConnectedOnlyLollimere) ShowCheck(true);
        return;
    }
    const int count = std::max(0, _targetCount);
    engine::Text* text = TextTargetCount.Get();
    if (!text) return;
    text->SetText(std::to_string(ShownCount(collectType, count, InTestPlay(), RescueOnBoard())));
    Pulse(text->transform());
    // The check follows the count passed in, not the number shown, which can differ for rescue
    // goals.
    if (count == 0) ShowCheck(true);
}

void InGameUICollectBlock::Reset() {
    ShowCheck(false);
    if (engine::Text* text = TextTargetCount.Get())
        text->SetText(std::to_string(ShownCount(collectType, targetCount, InTestPlay(), RescueOnBoard())));
}

void InGameUICollectBlock::ShowCheck(bool on) {
    if (engine::GameObject* check = ObjCheck.Get()) check->SetActive(on);
}

void InGameUICollectBlock::Pulse(engine::Transform* t) {
    // Ends a pulse still running and restores the scale, so quick updates do not start from a
    // half-grown text.
    engine::Tweens::Kill(t);
    t->SetLocalScale(engine::Vector3::one());
    engine::Sequence s = engine::Tweens::NewSequence();
    s.Append(engine::Tweens::Scale(t, 2.0f, 0.2f));
    s.Append(engine::Tweens::Scale(t, 1.0f, 0.2f));
    s.SetTarget(t);
}
