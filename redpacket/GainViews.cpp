/*
 * Fills the reward announcement views and connects their buttons to ads. An opener passes a
 * ViewParams map to InitView; a video button then stores a callback in
 * OrvikAdManager::adsFinishListerner and shows the rewarded ad. That listener is one slot shared
 * by the views, so the latest request replaces an earlier callback. The callbacks hold an
 * engine::Ref and test closedByLayer, because the view may be gone when the ad ends.
 */
#include "redpacket/GainViews.h"

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SoundSFX.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/CommutilMethod.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(GainRedpackView);
VEX_REGISTER_COMPONENT(GainScoreView);
VEX_REGISTER_COMPONENT(UISurpriseReward);
VEX_REGISTER_COMPONENT(UIReborn);

namespace {

constexpr int kSurpriseEvent = 2005;

// A label that is not bound is skipped, so a layout may leave some out.
void PutText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

// Without a reward client the balance counts as 0, so the views still fill.
int GainBalance() {
    RedPacketData* data = RedPacketData::Instance.Get();
    return data ? data->score : 0;
}

std::string MoneyText(int points) { return Format("{0}", RedPacketData::GetRMB(points)); }

// The amount and balance lines in points (the Chinese form, and the score view's only form).
void PointLines(const engine::Ref<engine::Text>& amount, const engine::Ref<engine::Text>& balance, int points) {
    PutText(amount, LocalizeUtil::GetText("Congratulation", std::to_string(points)));
    // The balance line takes two values, the points and the same points as money.
    PutText(balance, LocalizeUtil::GetText("Approximate", std::vector<std::string>{std::to_string(GainBalance()), MoneyText(GainBalance())}));
}

// Runs an opener's action once: the slot is emptied first.
void RunOnce(std::function<void()>& action) {
    // The action runs from a local, since it may close or destroy the view that owns the slot. A
    // moved-from std::function has no specified content, hence the explicit null, which also turns
    // a second click into a no-op.
    std::function<void()> run = std::move(action);
    action = nullptr;
    if (run) run();
}

}  // namespace

// ---- gain ----

void GainRedpackView::Start() {
    if (RedPacketData::IsChineseRedPacket()) Util::RestImg(img1.Get(), "Art/RedPacket/redpack2_cn");
}

void GainRedpackView::OnEnable() { OrvikAdManager::ShowNativeAd(); }

void GainRedpackView::OnDisable() {
    OrvikAdManager::HideNativeAd();
    OrvikAdManager::ShowInterstitialAdProb(false);
}

// Missing entries have defaults: score 0, the "double_reward" label, and the VideoKey the view
// already holds. Both actions are overwritten on each call, so none is left over from an earlier
// opening.
void GainRedpackView::InitView(ENUM_VIEWS id, const ViewParams& params) {
    UIBaseView::InitView(id);
    score = ParamInt(params, "score").value_or(0);
    const std::string button = ParamText(params, "btnStr");
    closeAction = ParamAction(params, "closeAction");
    btnAction = ParamAction(params, "btnAction");
    if (const std::string key = ParamText(params, "VideoKey"); !key.empty()) VideoKey = key;
    if (RedPacketData::IsChineseRedPacket()) {
        PointLines(jiText1, jiText2, score);
    } else {
        PutText(jiText1, LocalizeUtil::GetText("Congratulation_Foreign", MoneyText(score)));
        PutText(jiText2, LocalizeUtil::GetText("Approximate_Foreign", MoneyText(GainBalance())));
    }
    PutText(btnText, button.empty() ? LocalizeUtil::GetText("double_reward") : button);
    CommutilMethod::ShowCloseButton(closeBtn1.Get(), closeBtn2.Get());
    if (engine::Transform* light = circleLight.Get()) {
        light->SetLocalEulerAngles({0, 0, 0});
        // One lap is 270 degrees in 3 seconds, 90 degrees a second; the linear ease keeps that
        // speed even, and -1 repeats it without end.
        light_ = engine::Tweens::LocalRotate(light, {0, 0, 270}, kLightTurnSeconds, engine::RotateMode::FastBeyond360)
                     .SetEase(engine::Ease::Linear)
                     .SetLoops(-1, engine::LoopType::Restart);
    }
}

void GainRedpackView::RewardClick() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // Set before the ad is requested, so that the listener is in place however soon the ad ends.
    OrvikAdManager::adsFinishListerner = [self = engine::Ref<GainRedpackView>(this)] {
        GainRedpackView* view = self.Get();
        if (!view || view->closedByLayer) return;
        RunOnce(view->btnAction);
        // The action may have destroyed the view, so the reference is tested again before the raw
        // pointer is used.
        if (self && !view->closedByLayer) view->CloseView();
    };
    OrvikAdManager::ShowRewardedAd(VideoKey, false);
}

void GainRedpackView::CloseClick() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // Taken before closeAction runs, because that action may destroy this view; members are
    // touched afterwards only if the reference still holds.
    engine::Ref<GainRedpackView> self(this);
    RunOnce(closeAction);
    if (self && !closedByLayer) CloseView();
}

// ---- score ----

void GainScoreView::Start() {
    if (RedPacketData::IsChineseRedPacket()) Util::RestImg(img1.Get(), "Art/RedPacket/redpack2_cn");
}

void GainScoreView::OnEnable() { OrvikAdManager::ShowNativeAd(); }

void GainScoreView::InitView(ENUM_VIEWS id, const ViewParams& params) {
    UIBaseView::InitView(id);
    // Without a "score" entry both labels keep their present text, unlike the gain view, which
    // would show 0.
    if (std::optional<int> points = ParamInt(params, "score")) PointLines(valueLab, priseLab, *points);
    CommutilMethod::ShowCloseButton(closeBtn1.Get(), closeBtn2.Get());
}

void GainScoreView::CloseClick() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    CloseView();
}

// ---- surprise ----

void UISurpriseReward::Start() {
    if (RedPacketData::IsChineseRedPacket()) Util::RestImg(img1.Get(), "Art/RedPacket/Icons/redpacket_icon_redpacket_cn");
    // The packet opens by itself through the same handler as a tap; isClickRedpack makes whichever
    // comes second do nothing.
    Invoke("ButtonClick", 0.0f, [this] { ButtonClick(); });
}

void UISurpriseReward::ButtonClick() {
    if (isClickRedpack) return;
    isClickRedpack = true;
    SoundSFX::Play(SFXIndex::ButtonClick);
    engine::Sequence open = engine::Tweens::NewSequence();
    if (engine::Image* img = img1.Get()) {
        engine::Transform* t = img->transform();
        // The layout's own scale is read before shrinking, so the growth ends at the right size: a
        // scale of 1 starts at 0.1 and returns to 1.
        const engine::Vector3 own = t->localScale();
        t->SetLocalScale(own * 0.1f);
        open.Append(engine::Tweens::Scale(t, own, kGrowSeconds));
    } else {
        // Without the image an equal wait keeps the timing: 0.6 + 0.4 seconds until the gain view.
        open.AppendInterval(kGrowSeconds);
    }
    open.AppendInterval(kPauseSeconds);
    open.AppendCallback([self = engine::Ref<UISurpriseReward>(this)] {
        if (UISurpriseReward* view = self.Get(); view && !view->closedByLayer) view->ShowGainView();
    });
}

// Closes first, so the packet disappears even when the task is missing or has status 1 and no gain
// view follows.
void UISurpriseReward::ShowGainView() {
    CloseView();
    RedPacketData* data = RedPacketData::Instance.Get();
    const RedPacketTaskModel* task = data ? data->GetTaskData(kSurpriseTaskId) : nullptr;
    if (!task || task->status == 1) return;
    // Drawn once, so the amount shown and the amount reported agree. A prize of 1000 gives 750 to
    // 1000 points, with the fraction cut off.
    const int points = static_cast<int>(engine::Random::Range(0.75f, 1.0f) * static_cast<float>(task->prize));
    ViewContoller* views = ViewContoller::_instance.Get();
    if (!views) return;
    ViewParams params;
    params["score"] = points;
    // Runs from the gain view's video callback, so closing that view instead reports nothing. The
    // points are captured by value because this view is already closed.
    params["btnAction"] = std::function<void()>([points] { RedPacketData::SendPlayerEvent(100, kSurpriseEvent, points, 1); });
    params["btnStr"] = LocalizeUtil::GetText("get_point");
    params["VideoKey"] = std::string("SurprisePack");
    views->CreateView(ENUM_VIEWS::GainRedpack, params);
}

// ---- reborn ----

void UIReborn::OnEnable() { OrvikAdManager::ShowNativeAd(); }

void UIReborn::InitView(ENUM_VIEWS id, const ViewParams& params) {
    UIBaseView::InitView(id);
    score = ParamInt(params, "score").value_or(0);
    const int balance = GainBalance();
    PutText(_TextTitle, LocalizeUtil::GetText("red_level_1"));
    PutText(_TextRed, std::to_string(score));
    PutText(_TextMoney, LocalizeUtil::GetText("Text_exchange_rmb", MoneyText(score)));
    PutText(_TextCur, LocalizeUtil::GetText("red_level_2", std::to_string(balance)));
    PutText(_TextCurMoney, LocalizeUtil::GetText("Text_exchange_rmb", MoneyText(balance)));
    PutText(_TextBtn, LocalizeUtil::GetText("sign_label_1"));
    // Hidden until the delayed call below shows it, which leaves the video button alone on offer
    // for the first second.
    if (engine::Transform* b = CloseBtn.Get()) b->gameObject()->SetActive(false);
    Invoke("ShowCloseButton", kCloseButtonSeconds, [this] { ShowCloseButton(); });
}

// The finished video only closes the view; no claim or event is sent from here.
void UIReborn::ShowReward() {
    OrvikAdManager::adsFinishListerner = [self = engine::Ref<UIReborn>(this)] {
        if (UIReborn* view = self.Get(); view && !view->closedByLayer) view->CloseView();
    };
    OrvikAdManager::ShowRewardedAd("reborn", false);
}

void UIReborn::ShowCloseButton() {
    if (engine::Transform* b = CloseBtn.Get()) b->gameObject()->SetActive(true);
}
