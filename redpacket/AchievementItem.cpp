/*
 * Fills one achievement row and runs its claim. InitView loads the tier list and draws;
 * UpdateItemView picks the current tier and sets button, texts and bar from it. ClickReceive
 * starts a video, whose completion sends the claim, and the next UpdateItemView unlocks the row
 * again.
 */
#include "redpacket/AchievementItem.h"

#include <algorithm>
#include <string>

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/LevelRedData.h"

VEX_REGISTER_COMPONENT(AchievementItem);

// Walks the tiers in list order and stops at the first whose amount is at least 1, so the order of
// the list decides which goal is shown.
AchievementItem::Tier AchievementItem::CurrentTier(const std::vector<AchievementConfig>& tiers) {
    Tier tier;
    for (const AchievementConfig& c : tiers) {
        tier.amount = LevelRedData::GetAchievementPrizeNumByPrizeId(c.prizeID);
        if (tier.amount >= 1) {
            tier.prizeID = c.prizeID;
            tier.goal = c.conditionValue;
            return tier;
        }
    }
    tier.goal = -1;
    return tier;
}

float AchievementItem::Fill(int progress, int goal) {
    if (goal <= 0) return 0;
    // The casts keep the fraction: 3 of 4 gives 0.75, where integer division would give 0. 9 of 4
    // gives 2.25 and is cut to 1.
    return std::clamp(static_cast<float>(progress) / static_cast<float>(goal), 0.0f, 1.0f);
}

void AchievementItem::InitView(AchievementEnum e) {
    achievementEnum = e;
    if (engine::Text* t = TextClaim.Get()) t->SetText(LocalizeUtil::GetText("sign_label_1"));
    if (engine::Text* t = TextClaimed.Get()) t->SetText(LocalizeUtil::GetText("hadReceive"));
    prizeIdList = CsvUtil::GetAchievementIdListByCondition(static_cast<int>(e));
    UpdateItemView();
}

void AchievementItem::UpdateItemView() {
    // Drawing the row ends the claim lock; AchievementView::UpdateItemList gets here for the rows
    // of the claimed kind.
    claiming_ = false;
    const Tier tier = CurrentTier(prizeIdList);
    prizeID = tier.prizeID;
    const int progress = AchievementMgr::GetAchieveProgress(achievementEnum);
    engine::Image* button = btnSpr.Get();
    if (tier.amount == -1) {
        // Every tier claimed, or none open yet: the last goal, marked done.
        conValue = prizeIdList.empty() ? 0 : prizeIdList.back().conditionValue;
        if (button) {
            button->sprite = grayBtnSpr;
            button->gameObject()->SetActive(false);
        }
        if (engine::Image* done = btnGray.Get()) done->gameObject()->SetActive(true);
    } else {
        conValue = tier.goal;
        if (button) {
            button->gameObject()->SetActive(true);
            const bool reached = progress >= conValue;
            button->sprite = reached ? normalBtnSpr : grayBtnSpr;
            if (auto* b = button->GetComponent<engine::Button>()) b->interactable = reached;
        }
        if (engine::Image* done = btnGray.Get()) done->gameObject()->SetActive(false);
    }
    // The text key counts from 1: achievement 101 reads "achievementDesc1", with the goal as its
    // argument.
    if (engine::Text* t = TextTitle.Get())
        t->SetText(LocalizeUtil::GetText("achievementDesc" + std::to_string(static_cast<int>(achievementEnum) - 100),
                                         std::to_string(conValue)));
    // Amounts are in ten-thousandths: 12500 shows as +$1.25.
    if (engine::Text* t = TextRewardNum.Get()) t->SetText(Format("+${0:F2}", tier.amount / 10000.0f));
    if (engine::Text* t = TextProgress.Get()) t->SetText(Format("{0:N0}/{1:N0}", progress, conValue));
    if (engine::Image* bar = ImageProgressTop.Get()) bar->SetFillAmount(Fill(progress, conValue));
}

void AchievementItem::ClickReceive() {
    // Progress is checked here too, so the claim does not rest on the button's interactable state
    // alone.
    if (claiming_ || prizeID == -1 || AchievementMgr::GetAchieveProgress(achievementEnum) < conValue) return;
    OrvikAdManager::adsFinishListerner = [self = engine::Ref<AchievementItem>(this)] {
        if (AchievementItem* row = self.Get()) row->VideoCompleted();
    };
    OrvikAdManager::ShowRewardedAd("VideoForAchievement", true);
}

void AchievementItem::VideoCompleted() {
    if (claiming_ || prizeID == -1) return;
    // Set when the video completes, not at the press, so a video that is not finished leaves the
    // row claimable. A second completion stops at the check above.
    claiming_ = true;
    if (engine::Image* button = btnSpr.Get())
        if (auto* b = button->GetComponent<engine::Button>()) b->interactable = false;
    LevelRedData::SendClaimLevelPrizeRequest(prizeID, 2);
}
