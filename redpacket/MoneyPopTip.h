#pragma once
// The short rising tips over the red-packet views: money won, a ready text, an amount already in
// money, lottery tickets (each counted in PosIndex, so that tips shown together stack 100 units
// apart) and item prizes (not counted). A tip fades in while it rises for 1 s, holds 1 s and
// destroys itself.
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class MoneyPopTip : public engine::Behaviour {
public:
    static constexpr const char* kMoneyTemplate = "Prefabs/MoneyPopTip";
    static constexpr const char* kCatchTemplate = "Prefabs/CatchPopTip";
    static constexpr const char* kRewardTemplate = "Prefabs/RewardPackObj";
    // Tips on screen; a tip leaves the count however it is destroyed.
    static inline int PosIndex = 0;

    engine::Ref<engine::Text> labScore;
    engine::Ref<engine::Text> labMoney;
    engine::Ref<engine::Text> labReward;
    engine::Ref<engine::GameObject> imgRed;
    engine::Ref<engine::Image> img1;
    engine::Ref<engine::GameObject> imBg;
    // The running rise, hold and end (the gallery pauses it to hold a tip in place).
    engine::Sequence tipSequence;

    // Each answers the tip, or null (logged) without the view layer or the template.
    static MoneyPopTip* ShowAddMoney(int score);
    static MoneyPopTip* ShowAddMoney(const std::string& scoreWithName);
    static MoneyPopTip* ShowAddAmount(float score);
    static MoneyPopTip* ShowAddCatchTip(int num);
    // The item's icon with "x" and the count below it.
    static engine::GameObject* ShowAddReward(int serverItemIndex, int rewardNum);
    static void MoveToRedpackBtn(int) {}
    static void MoveToScorePostion(int) {}

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("labScore", &MoneyPopTip::labScore);
        f.Field("labMoney", &MoneyPopTip::labMoney);
        f.Field("labReward", &MoneyPopTip::labReward);
        f.Field("imgRed", &MoneyPopTip::imgRed);
        f.Field("img1", &MoneyPopTip::img1);
        f.Field("imBg", &MoneyPopTip::imBg);
    }

protected:
    void OnDestroy() override;

private:
    static MoneyPopTip* Create(const char* path);
    void Play();

    bool counted_ = false;
};
