/*
 * Shows the next score target and its reward, and steps forward as the score grows. SetData must
 * come first, as it fills the two lists that share one index, reachedTargetPointIndex. UpdateScore
 * compares the score with the current target and passes a new index to ChangeTarget, which redraws
 * both parts and adds an effect.
 */
#include "screens/hud/InGameUIScoreTarget.h"

#include "board/spawn/SpawnString.h"
#include "core/ServerItemIndex.h"
#include "core/Utils.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PoolManager.h"
#include "engine/TypeRegistry.h"
#include "ui/UIManager.h"

VEX_REGISTER_COMPONENT(InGameUIScoreTarget);

void InGameUIScoreTarget::SetData(const std::vector<int>& starPoint, const std::vector<int>& bonusRewardItemIndex) {
    if (bonusRewardItemIndex.empty()) {
        engine::Log::Error("InGameUIScoreTarget: a score target needs at least one reward item");
        return;
    }
    itemIndex = bonusRewardItemIndex;
    reachedTargetPointIndex = 0;
    ShowItem(0);
    if (engine::Image* image = ImageRewardItemTarget.Get()) image->gameObject()->SetActive(true);
    // ShowItem and ShowScore read the stored lists, so each list is assigned before its call.
    scoreTargetPoint = starPoint;
    ShowScore(0);
}

void InGameUIScoreTarget::UpdateScore(int score) {
    const int i = reachedTargetPointIndex;
    if (scoreTargetPoint.empty() || i < 0 || i >= static_cast<int>(scoreTargetPoint.size())) return;
    // The last reward stays on show: with three items the index stops at 2. One call moves on by
    // at most one target, even if the score has passed several.
    if (score < scoreTargetPoint[static_cast<size_t>(i)] || i >= static_cast<int>(itemIndex.size()) - 1) return;
    reachedTargetPointIndex = i + 1;
    ChangeTarget(reachedTargetPointIndex);
}

void InGameUIScoreTarget::ChangeTarget(int targetPointIndex) {
    ShowItem(targetPointIndex);
    ShowScore(targetPointIndex);
    engine::Image* image = ImageRewardItemTarget.Get();
    // Picture and text are already up to date here; only the effect needs a visible widget.
    if (!gameObject()->activeInHierarchy() || !image) return;
    engine::GameObject* eff = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::CollectBonusReward);
    if (!eff) return;
    eff->transform()->SetParent(image->transform(), false);
    eff->transform()->SetLocalPosition({0, 0, -10});
    engine::PoolManager::Despawn(eff, 0.9f);
}

// An index outside the list leaves the previous picture in place, as ShowScore does with its text.
void InGameUIScoreTarget::ShowItem(int i) {
    engine::Image* image = ImageRewardItemTarget.Get();
    UIManager* ui = UIManager::instance.Get();
    if (!image || !ui || i < 0 || i >= static_cast<int>(itemIndex.size())) return;
    image->sprite = ui->GetServerRewardItemTypeSprite(static_cast<ServerItemIndex>(itemIndex[static_cast<size_t>(i)]));
}

void InGameUIScoreTarget::ShowScore(int i) {
    engine::Text* text = TextTargetScore.Get();
    if (!text || i < 0 || i >= static_cast<int>(scoreTargetPoint.size())) return;
    text->SetText(Utils::GetCurrencyNumberString(scoreTargetPoint[static_cast<size_t>(i)]));
}
