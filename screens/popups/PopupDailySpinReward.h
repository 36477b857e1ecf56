#pragma once
// The daily spin: a wheel of eight coin and booster slots. The first spin of each calendar
// day is free, any further one costs 5 coins. A fast turn, then a weighted draw and a
// stopping turn that lands the slot under the pointer while the pointer ticks; the prize is
// granted on the device and shown in the reward popup.
#include <vector>

#include "activities/DailySpinRules.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/SoundManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Popup.h"

class PopupDailySpinReward : public Popup {
public:
    static constexpr int MaxItem = dailyspin::MaxItem;
    static constexpr int RetryCoinCount = dailyspin::RetryCoinCount;
    static constexpr float kFastTurnSeconds = 1.0f;
    static constexpr float kFastTurnDegrees = 2880.0f;
    static constexpr float kTickSeconds = 0.0625f;
    static constexpr float kResultWaitSeconds = 0.5f;

    // ---- template ----
    engine::Ref<engine::Transform> rouletteBody;
    engine::Ref<engine::Transform> selectBar;
    std::vector<engine::Ref<engine::Image>> ImageRewardItems;
    std::vector<engine::Ref<engine::Text>> TextRewardItemValues;
    std::vector<engine::Ref<engine::GameObject>> ObjsSpinButton;  // [0] free, [1] for coins
    engine::Ref<engine::Text> TextRetryCoinCount;
    engine::Ref<engine::GameObject> objCloseButton;
    engine::Ref<engine::Text> textRule;
    engine::Ref<engine::RectTransform> BGRectTransform;

    // ---- state ----
    std::vector<dailySpinItemData> itemData;
    float duration = 5.0f;
    int numOfRotation = 10;
    bool enableButton = true;
    int selectedRewardItemDataIndex = -1;
    // The kind of the spin under way, fixed at the press: only a free spin marks the day.
    bool spinIsFree = false;
    engine::Tween tweenBody;
    engine::Tween tweenSelectBar;
    engine::SoundHandle loopSound;
    // Pointer ticks of the stopping turn played so far.
    int ticksPlayed = 0;

    PopupDailySpinReward();

    // Whether today's free spin is still to be taken.
    static bool IsFreeSpinAvailable();
    void OnPressSpin();
    void DoRotateBoardTween();
    void EndSpin();
    void doSpinResult();
    void StopRouletteTween();
    void OnEventClose() override;
    // The popup shown as it is mid-turn (the gallery's sample): the wheel part-way round.
    void ShowTurning(float degrees);

    template <class F>
    static void DescribeFields(F& f) {
        Popup::DescribeFields(f);
        f.Field("rouletteBody", &PopupDailySpinReward::rouletteBody);
        f.Field("selectBar", &PopupDailySpinReward::selectBar);
        f.Field("ImageRewardItems", &PopupDailySpinReward::ImageRewardItems);
        f.Field("TextRewardItemValues", &PopupDailySpinReward::TextRewardItemValues);
        f.Field("ObjsSpinButton", &PopupDailySpinReward::ObjsSpinButton);
        f.Field("TextRetryCoinCount", &PopupDailySpinReward::TextRetryCoinCount);
        f.Field("objCloseButton", &PopupDailySpinReward::objCloseButton);
        f.Field("textRule", &PopupDailySpinReward::textRule);
        f.Field("BGRectTransform", &PopupDailySpinReward::BGRectTransform);
        f.Field("duration", &PopupDailySpinReward::duration);
        f.Field("numOfRotation", &PopupDailySpinReward::numOfRotation);
        f.Method("OnPressSpin", &PopupDailySpinReward::OnPressSpin);
        f.Method("OnEventClose", &PopupDailySpinReward::OnEventClose);
    }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine waitSpinResult();
    void ShowSpinButtons(bool free);
    void ReadyAgain();
};
