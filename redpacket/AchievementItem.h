#pragma once
// One achievement row: the first claimable tier decides the goal and the prize; a reached
// goal is claimed after a rewarded video through the level-prize claim of type 2.
#include <memory>
#include <vector>

#include "activities/AchievementMgr.h"
#include "core/CsvUtil.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
class Image;
struct Sprite;
class Text;
}  // namespace engine

class AchievementItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> TextTitle;
    engine::Ref<engine::Text> TextRewardNum;
    engine::Ref<engine::Text> TextProgress;
    engine::Ref<engine::Text> TextClaim;
    engine::Ref<engine::Text> TextClaimed;
    std::shared_ptr<const engine::Sprite> normalBtnSpr;
    std::shared_ptr<const engine::Sprite> grayBtnSpr;
    engine::Ref<engine::Image> btnSpr;
    engine::Ref<engine::Image> btnGray;
    engine::Ref<engine::Image> ImageProgressTop;

    int prizeID = -1;
    int conValue = 0;
    AchievementEnum achievementEnum = AchievementEnum::PassLv;
    std::vector<AchievementConfig> prizeIdList;

    // The current tier: its prize id (-1 when none is claimable), goal and amount (-1 then).
    struct Tier {
        int prizeID = -1;
        int goal = -1;
        int amount = -1;
    };
    static Tier CurrentTier(const std::vector<AchievementConfig>& tiers);
    // The bar's fill: empty for a goal of 0 or less, full from the goal on.
    static float Fill(int progress, int goal);

    void InitView(AchievementEnum achievementEnum);
    void UpdateItemView();
    void ClickReceive();
    void VideoCompleted();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("TextTitle", &AchievementItem::TextTitle);
        f.Field("TextRewardNum", &AchievementItem::TextRewardNum);
        f.Field("TextProgress", &AchievementItem::TextProgress);
        f.Field("TextClaim", &AchievementItem::TextClaim);
        f.Field("TextClaimed", &AchievementItem::TextClaimed);
        f.Field("normalBtnSpr", &AchievementItem::normalBtnSpr);
        f.Field("grayBtnSpr", &AchievementItem::grayBtnSpr);
        f.Field("btnSpr", &AchievementItem::btnSpr);
        f.Field("btnGray", &AchievementItem::btnGray);
        f.Field("ImageProgressTop", &AchievementItem::ImageProgressTop);
        f.Method("ClickReceive", &AchievementItem::ClickReceive);
    }

private:
    // From the press to the claim's reply the button answers nothing.
    bool claiming_ = false;
};
