/*
 * Checks whether a spin is allowed, sends the wheel request and animates the wheel to a given
 * prize. DoSpinLuckyWheel leads to SpinAction, directly or after a video, while CmdCallback takes
 * a prize id and starts the turn through DoSpin and SetRotation. Update then advances the angle,
 * and LateUpdate draws it and calls SpinComplete at the target, which starts the timed reward
 * reveal. IsBusy holds back further requests, and IsReadyToGetReward holds back GetReward until
 * the reveal ends. The static entries reach the view through instance and do nothing without one.
 */
#include "screens/views/WheelLuckyView.h"

#include <algorithm>
#include <cmath>

#include "activities/WheelData.h"
#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "monetization/AdDelegateBase.h"
#include "redpacket/MoneyPopTip.h"
#include "screens/views/PopTip.h"
#include "screens/views/WheelRuleTipManager.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(WheelLuckyView);

namespace {

void LuckyText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

// Without RedPacketData the balance counts as 0, which DoSpinLuckyWheel treats as too few points.
int LuckyBalance() {
    RedPacketData* data = RedPacketData::Instance.Get();
    return data ? data->score : 0;
}

void LuckyScale(const engine::Ref<engine::Transform>& t, float s) {
    if (engine::Transform* tr = t.Get()) tr->SetLocalScale({s, s, s});
}

}  // namespace

void WheelLuckyView::OnDestroy() {
    // Clears the reference only if it still names this view, so a newer view that registered in
    // Awake keeps its place.
    if (instance.Get() == this) instance = nullptr;
}

void WheelLuckyView::InitView(ENUM_VIEWS id) {
    InitTitle(id);
    const auto& prizes = WheelData::GetWheelData();
    // Stops at six prizes or at the last label, whichever comes first; a position with no prize
    // leaves its label as it was.
    for (int k = 0; k < 6 && k < static_cast<int>(rewardListLab.size()); ++k)
        if (auto it = prizes.find(k); it != prizes.end()) LuckyText(rewardListLab[k], it->second.descr);
    UpdateLotteryView();
    LuckyText(labScore, LocalizeUtil::GetText("CurScore", Format("{0}", LuckyBalance())));
}

void WheelLuckyView::UpdateLotteryView() {
    if (WheelLuckyView* view = instance.Get())
        LuckyText(view->labLotteryTimes, LocalizeUtil::GetText("TodayLotteryTimes", Format("{0}", WheelData::GetWheelRotateCount())));
}

// Shows the balance with the spin cost already taken off, without changing the stored score: 250
// points read as 150.
void WheelLuckyView::UpdateLotteryCost() {
    if (WheelLuckyView* view = instance.Get())
        LuckyText(view->labScore, LocalizeUtil::GetText("CurScore", Format("{0}", LuckyBalance() - kSpinCost)));
}

void WheelLuckyView::DoSpinLuckyWheel() {
    const int today = WheelData::GetWheelRotateCount();
    if (today >= WheelData::GetMaxLotteryTime()) {
        PopTip::ShowTip(LocalizeUtil::GetText("lotteryMaxTime"));
        return;
    }
    if (LuckyBalance() < kSpinCost) {
        PopTip::ShowTip(LocalizeUtil::GetText("pointNeed"));
        return;
    }
    // With counts of 1 to 3 the spin starts at once; at 4 or 8 the remainder is 0 and the video is
    // offered first. The test for 0 keeps the first spin of the day free of it.
    if (today == 0 || today % kSpinsPerVideo != 0) {
        SpinAction();
        return;
    }
    ViewContoller* layer = ViewContoller::_instance.Get();
    if (!layer) return;
    // The callbacks hold a Ref and look it up when the ad reports back, because the view may be
    // gone by then. The request is sent only from that inner callback, not when the dialog is
    // accepted.
    engine::Ref<WheelLuckyView> self(this);
    std::function<void()> yes = [self] {
        AdDelegateBase::ShowRewardedAd(
            [self] {
                if (WheelLuckyView* view = self.Get()) view->SpinAction();
            },
            kVideoKey);
    };
    layer->CreateView(ENUM_VIEWS::SimpleWindowOkOrNo, ViewParams{{"yesCall", yes}});
}

void WheelLuckyView::SpinAction() {
    if (engine::GameObject* fx = _FxTransformReward.Get()) fx->SetActive(false);
    // IsBusy stays set until SpinComplete, an unknown prize in DoSpin or OnDisable clears it, so
    // repeated presses send one request.
    if (IsBusy) return;
    WheelData::SendWheelRequest();
    IsBusy = true;
}

void WheelLuckyView::CmdCallback(int prizeId) {
    if (WheelLuckyView* view = instance.Get()) {
        view->SetInteractLuckyButton();
        view->DoSpin(prizeId);
    }
}

void WheelLuckyView::SetInteractLuckyButton() {
    engine::Button* button = spin_button.Get();
    if (!button) return;
    engine::Transform* t = button->transform();
    // Finishes a punch still running, so the new one starts from the button's resting scale and
    // quick repeats don't add up.
    engine::Tweens::Complete(t);
    engine::Tweens::PunchScale(t, {0.1f, 0.1f, 0.1f}, 0.2f, 10, 1.0f);
}

void WheelLuckyView::DoSpin(int prizeId) {
    // A prize at position k stops on sector k; a prize the wheel does not hold does not turn it.
    const int index = WheelData::GetPrizeIndex(prizeId);
    engine::Log::Info("index:" + std::to_string(index));
    if (index < 0) {
        IsBusy = false;
        return;
    }
    // The point icon and amount are shrunk to nothing here and grow back only near the end of
    // RewardRoutine, so the result isn't shown while the wheel turns.
    LuckyScale(rewardPointImg, 0);
    if (engine::Text* label = labRewardScore.Get()) label->transform()->SetLocalScale({0, 0, 0});
    rewardPoint = WheelData::GetPrizeById(prizeId);
    LuckyText(labRewardScore, "X " + std::to_string(rewardPoint));
    const int sector = 360 / std::max(1, _MaxPartItem);
    // The full turns come on top of the sector angle. With the defaults, index 2 gives 60 * 2 + 6
    // * 360 = 2280 degrees.
    SetRotation(static_cast<float>(sector * index + _MaxRoundRotation * 360), _SpeedRotation);
    IsBusy = true;
}

void WheelLuckyView::SetRotation(float angle, float speed) {
    _TargetAngleRotation = angle;
    _TargetSpeedRotation = speed;
    // Drops the whole turns of the last spin but keeps the resting sector. After a stop at 2280
    // the wheel starts from 120, so the next target is again several turns ahead and there is no
    // visible jump.
    _AngleRotation = std::fmod(_AngleRotation, 360.0f);
    IsReadyRotation = true;
    spinning_ = true;
    if (engine::Button* button = spin_button.Get()) button->interactable = false;
    if (engine::GameObject* fx = _FxSpin.Get()) fx->SetActive(true);
}

float WheelLuckyView::GetAngleRotation() const { return std::fmod(_AngleRotation, 360.0f); }

void WheelLuckyView::Update() {
    if (!IsReadyRotation) return;
    // The speed is degrees per frame, not per second. From 0 to 2280 at 18, the 127th step reaches
    // 2286, and the following frame sets the angle back to exactly 2280 and ends the turn.
    if (_AngleRotation < _TargetAngleRotation) {
        _AngleRotation += _TargetSpeedRotation;
    } else {
        _AngleRotation = _TargetAngleRotation;
        IsReadyRotation = false;
    }
    IsReadyRenderer = true;
}

void WheelLuckyView::LateUpdate() {
    if (IsReadyRenderer) {
        if (engine::Transform* wheel = _TransformLuckyWheel.Get()) wheel->SetLocalEulerAngles({0, 0, _AngleRotation});
        IsReadyRenderer = false;
    }
    // Runs after the final angle has been drawn in this same call. spinning_ is still set only on
    // the first pass after the turn ends, so SpinComplete runs once per spin.
    if (spinning_ && !IsReadyRotation) SpinComplete();
}

void WheelLuckyView::SpinComplete() {
    spinning_ = false;
    // Locks GetReward again before the new reveal starts, since the flag may still be set from the
    // previous spin.
    IsReadyToGetReward = false;
    StartCoroutine("RewardRoutine", RewardRoutine());
    if (engine::Button* button = spin_button.Get()) button->interactable = true;
    if (engine::GameObject* fx = _FxSpin.Get()) fx->SetActive(false);
    if (engine::GameObject* fx = _FxTransformReward.Get()) fx->SetActive(true);
    IsBusy = false;
}

// Reveals the reward in steps: the panel fades in for 0.35 s, the sprite and effect pop up, and
// after 1 s the hint, icon and amount follow for 0.2 s. GetReward therefore opens about 1.55 s
// after the wheel stops.
engine::Routine WheelLuckyView::RewardRoutine() {
    engine::Image* panel = _PanelImageReward.Get();
    engine::Transform* sprite = transform_sprite_reward.Get();
    engine::GameObject* fx = _FxTransformReward.Get();
    engine::Transform* hint = _TransformTapCloseReward.Get();
    // Tweens left from an earlier reveal are finished first, so the alpha and effect scale read
    // below are resting values and not ones caught halfway.
    for (engine::Transform* t : {panel ? panel->transform() : nullptr, sprite, fx ? fx->transform() : nullptr, hint})
        if (t) engine::Tweens::Complete(t);
    const float alpha = panel ? panel->color.a : 1.0f;
    const engine::Vector3 fxScale = fx ? fx->transform()->localScale() : engine::Vector3{1, 1, 1};
    if (panel) panel->color.a = 0;
    for (engine::Transform* t : {sprite, hint, fx ? fx->transform() : nullptr})
        if (t) t->SetLocalScale({0, 0, 0});
    if (panel) engine::Tweens::Fade(panel, alpha, 0.35f);
    co_await engine::WaitSeconds{0.35f};
    if (sprite) engine::Tweens::Scale(sprite, 1.0f, 0.2f).SetEase(engine::Ease::OutBack);
    if (fx) engine::Tweens::Scale(fx->transform(), fxScale, 0.2f).SetEase(engine::Ease::OutBack);
    co_await engine::WaitSeconds{1.0f};
    engine::Transform* label = labRewardScore.Get() ? labRewardScore.Get()->transform() : nullptr;
    for (engine::Transform* t : {hint, rewardPointImg.Get(), label})
        if (t) engine::Tweens::Scale(t, 1.0f, 0.2f).SetEase(engine::Ease::OutBack);
    co_await engine::WaitSeconds{0.2f};
    IsReadyToGetReward = true;
}

void WheelLuckyView::GetReward() {
    if (!IsReadyToGetReward) return;
    if (engine::GameObject* fx = _FxTransformReward.Get()) fx->SetActive(false);
    // Reads the balance afresh, replacing any figure that UpdateLotteryCost left in the label.
    LuckyText(labScore, LocalizeUtil::GetText("CurScore", Format("{0}", LuckyBalance())));
    MoneyPopTip::ShowAddMoney(rewardPoint);
}

void WheelLuckyView::ShowRules() {
    ViewContoller* layer = ViewContoller::_instance.Get();
    if (!layer) return;
    WheelRuleTipManager::Open(&WheelRuleTipManager::UpdateDialRuleView);
}
