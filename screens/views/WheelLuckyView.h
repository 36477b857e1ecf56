#pragma once
// The lucky-wheel view (view 12, under the view layer's bottom container): a second face of
// the points wheel with its own frame-driven spin and a spin cost of 100 points. Nothing in
// the game opens it; the spin reply goes to the dial, so its animation entry CmdCallback has
// no caller either.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/UIBaseView.h"

namespace engine {
class Button;
class Image;
class Transform;
}  // namespace engine

class WheelLuckyView : public UIBaseView {
public:
    static inline engine::Ref<WheelLuckyView> instance;
    static constexpr int kSpinCost = 100;
    static constexpr int kSpinsPerVideo = 4;
    static constexpr const char* kVideoKey = "GAME_WHEEL";

    engine::Ref<engine::Transform> _TransformLuckyWheel;
    engine::Ref<engine::Button> spin_button;
    float _SpeedRotation = 18.0f;
    int _MaxRoundRotation = 6;
    int _MaxPartItem = 6;
    engine::Ref<engine::GameObject> _FxSpin;
    engine::Ref<engine::GameObject> _FxTransformReward;
    engine::Ref<engine::Transform> transform_sprite_reward;
    engine::Ref<engine::Image> _PanelImageReward;
    engine::Ref<engine::Transform> _TransformTapCloseReward;
    engine::Ref<engine::Text> labLotteryTimes;
    engine::Ref<engine::Text> labScore;
    std::vector<engine::Ref<engine::Text>> rewardListLab;
    engine::Ref<engine::Text> labRewardScore;
    engine::Ref<engine::Transform> rewardPointImg;

    bool IsBusy = false;
    bool IsReadyRotation = false;
    bool IsReadyRenderer = false;
    bool IsReadyToGetReward = false;
    float _AngleRotation = 0;
    float _TargetAngleRotation = 0;
    float _TargetSpeedRotation = 0;
    int rewardPoint = 0;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;
    static void UpdateLotteryView();
    static void UpdateLotteryCost();
    // The spin button: the daily limit, the 100 points, then a video before every fifth,
    // ninth, ... spin of the day.
    void DoSpinLuckyWheel();
    static void CmdCallback(int prizeId);
    void SetInteractLuckyButton();
    void DoSpin(int prizeId);
    void SetRotation(float angle, float speed);
    float GetAngleRotation() const;
    void GetReward();
    void ShowRules();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("_TransformLuckyWheel", &WheelLuckyView::_TransformLuckyWheel);
        f.Field("spin_button", &WheelLuckyView::spin_button);
        f.Field("_SpeedRotation", &WheelLuckyView::_SpeedRotation);
        f.Field("_MaxRoundRotation", &WheelLuckyView::_MaxRoundRotation);
        f.Field("_MaxPartItem", &WheelLuckyView::_MaxPartItem);
        f.Field("_FxSpin", &WheelLuckyView::_FxSpin);
        f.Field("_FxTransformReward", &WheelLuckyView::_FxTransformReward);
        f.Field("transform_sprite_reward", &WheelLuckyView::transform_sprite_reward);
        f.Field("_PanelImageReward", &WheelLuckyView::_PanelImageReward);
        f.Field("_TransformTapCloseReward", &WheelLuckyView::_TransformTapCloseReward);
        f.Field("labLotteryTimes", &WheelLuckyView::labLotteryTimes);
        f.Field("labScore", &WheelLuckyView::labScore);
        f.Field("rewardListLab", &WheelLuckyView::rewardListLab);
        f.Field("labRewardScore", &WheelLuckyView::labRewardScore);
        f.Field("rewardPointImg", &WheelLuckyView::rewardPointImg);
        f.Method("DoSpinLuckyWheel", &WheelLuckyView::DoSpinLuckyWheel);
        f.Method("GetReward", &WheelLuckyView::GetReward);
        f.Method("ShowRules", &WheelLuckyView::ShowRules);
    }

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override;
    void OnDisable() override { IsBusy = false; }
    void Update() override;
    void LateUpdate() override;

private:
    void SpinAction();
    void SpinComplete();
    engine::Routine RewardRoutine();
    bool spinning_ = false;
};
