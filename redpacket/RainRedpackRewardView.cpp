/*
 * Shows one reward, reading its kind, amount and options from loosely typed parameters, and
 * reports the chosen rate when it closes. InitView fills the widgets and resets the rate to 1; a
 * completed video raises it to 2 and closes the view. The waitingVideo_ flag ties the rest
 * together: ClickDoubleRate sets it, CloseView refuses to run while it is set, and Update or
 * VideoCompleted clears it.
 */
#include "redpacket/RainRedpackRewardView.h"

#include <any>

#include "activities/BuffTimeMgr.h"
#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/ServerItemIndex.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/ButtonRedPacket.h"
#include "redpacket/CommutilMethod.h"
#include "ui/UIManager.h"

VEX_REGISTER_COMPONENT(RainRedpackRewardView);

namespace {

void RainViewText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

}  // namespace

void RainRedpackRewardView::OnEnable() { OrvikAdManager::ShowNativeAd(); }

void RainRedpackRewardView::OnDisable() { OrvikAdManager::HideNativeAd(); }

void RainRedpackRewardView::InitView(ENUM_VIEWS id, const ViewParams& params) {
    UIBaseView::InitView(id);
    score = ParamInt(params, "rewardNumScore").value_or(0);
    // Only the presence of the key counts, here and for "isDouble": a value of false would still
    // switch the option on.
    isRain = params.count("isRain") > 0;
    if (auto it = params.find("closeCallback"); it != params.end())
        if (const auto* callback = std::any_cast<std::function<void(int)>>(&it->second)) closeCallback = *callback;
    if (params.count("rewardVideoKey")) rewardVideoKey = ParamText(params, "rewardVideoKey");
    isDouble = params.count("isDouble") > 0;
    if (engine::GameObject* d = doubleObj.Get()) d->SetActive(isDouble);
    RainViewText(TextTwo, LocalizeUtil::GetText("rankReward") + " X2");

    // With a "rewardKey" the view shows a single item and blanks the money line; without one it
    // shows the score converted to money and the balance.
    if (std::optional<int> kind = ParamInt(params, "rewardKey")) {
        const auto item = static_cast<ServerItemIndex>(*kind);
        if (engine::Image* image = img1.Get()) {
            if (UIManager* ui = UIManager::instance.Get()) image->sprite = ui->GetServerRewardItemTypeSprite(item);
            if (engine::RectTransform* rt = image->gameObject()->rectTransform()) rt->SetSizeDelta({200, 200});
        }
        RainViewText(cTextAboutMoney, "");
        RainViewText(cTextPoint, LocalizeUtil::GetItemName(item) + " X1");
    } else {
        RedPacketData* data = RedPacketData::Instance.Get();
        RainViewText(cTextPoint, LocalizeUtil::GetText("Congratulation_Foreign", Format("{0}", RedPacketData::GetRMB(score))));
        RainViewText(cTextAboutMoney,
                     LocalizeUtil::GetText("Approximate_Foreign", Format("{0}", data ? data->GetRMB() : 0.0f)));
    }

    if (isRain) {
        RedPacketData::SendPlayerEvent(100, kRainEvent, score, 1);
        RedPacketData* data = RedPacketData::Instance.Get();
        const RedPacketTaskModel* task = data ? data->GetTaskData(kRainTaskId) : nullptr;
        // With 10 drops in the task and 9 finished, the difference is 1: this is the last drop and
        // no cooldown starts. With 8 finished it is 2, and the 120 seconds begin. A missing task
        // counts as not last.
        const bool lastDrop = task && task->taskCount - task->taskFinishCount == 1;
        if (!lastDrop) BuffTimeMgr::GetInstance().AddBuffTime(BuffTimeEnum::RedPackRain, kRainCooldownSeconds);
        if (ButtonRedPacket* hub = ButtonRedPacket::instance.Get()) hub->RainPackWork();
    }
    rate = 1;
    CommutilMethod::ShowCloseButton(closeBtn1.Get(), closeBtn2.Get());
    OrvikAdManager::HideBannerAd(true);
    if (engine::Transform* light = circleLight.Get()) {
        // Zeroed first so the turn begins from a known angle; 270 degrees in 3 seconds is an even
        // 90 degrees a second.
        light->SetLocalEulerAngles({0, 0, 0});
        light_ = engine::Tweens::LocalRotate(light, {0, 0, 270}, kLightTurnSeconds, engine::RotateMode::FastBeyond360)
                     .SetEase(engine::Ease::Linear)
                     .SetLoops(-1, engine::LoopType::Restart);
    }
}

void RainRedpackRewardView::Update() {
    // A video that closed without its reward, or never started, leaves the buttons working.
    if (!waitingVideo_) return;
    OrvikAdManager* ads = OrvikAdManager::instance.Get();
    if (!ads || !ads->IsShowingRewarded()) waitingVideo_ = false;
}

void RainRedpackRewardView::ClickDoubleRate() {
    if (waitingVideo_ || closedByLayer) return;
    waitingVideo_ = true;
    // The listener is static and can outlive the view, so it holds a Ref and checks it. It does
    // not look at waitingVideo_, so a reward arriving after Update has cleared the flag still
    // doubles.
    OrvikAdManager::adsFinishListerner = [self = engine::Ref<RainRedpackRewardView>(this)] {
        if (RainRedpackRewardView* view = self.Get(); view && !view->closedByLayer) view->VideoCompleted();
    };
    OrvikAdManager::ShowRewardedAd(rewardVideoKey, false);
}

void RainRedpackRewardView::VideoCompleted() {
    rate = 2;
    // Must be cleared before CloseView, which would otherwise return at once.
    waitingVideo_ = false;
    CloseView();
}

void RainRedpackRewardView::CloseView() {
    if (closedByLayer || waitingVideo_) return;
    // Callback and rate are taken out before the base closes the view, so nothing is read from the
    // view afterwards. Emptying the member keeps a second close from reporting again.
    std::function<void(int)> callback = std::move(closeCallback);
    closeCallback = nullptr;
    const int chosen = rate;
    UIBaseView::CloseView();
    if (callback) callback(chosen);
}
