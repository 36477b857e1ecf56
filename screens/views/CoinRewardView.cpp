/*
 * Shows a coin amount and closes with a multiplier left in `rate`: 1 for a plain close, 2 after a
 * finished video.
 */
#include "screens/views/CoinRewardView.h"

#include <memory>

#include "core/LocalizeUtil.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"

VEX_REGISTER_COMPONENT(CoinRewardView);

void CoinRewardView::InitView(ENUM_VIEWS eNUM, const ViewParams& dic) {
    UIBaseView::InitView(eNUM);
    std::optional<int> reward = ParamInt(dic, "reward");
    // A value that gives no integer is logged and counts as 0, so the view still opens with a
    // valid text.
    if (!reward) {
        engine::Log::Error("CoinRewardView: the reward \"" + ParamText(dic, "reward") + "\" is no integer; 0 is used");
        reward = 0;
    }
    rewardNum = *reward;
    if (engine::Text* t = jiText1.Get()) t->SetText(LocalizeUtil::GetText("GetCoinInCome", std::to_string(rewardNum)));
    rate = 1;
}

void CoinRewardView::CloseClick() {
    rate = 1;
    CloseView();
}

void CoinRewardView::ClickDoubleRate() {
    // A video that completes after the view closed, or a second completion, does nothing.
    engine::Ref<CoinRewardView> self(this);
    // Shared, so that copies of the listener see one flag and a second completion stops at it.
    auto fired = std::make_shared<bool>(false);
    OrvikAdManager::adsFinishListerner = [self, fired] {
        CoinRewardView* view = self.Get();
        if (*fired || !view || view->closedByLayer) return;
        *fired = true;
        view->VideoCompleted();
    };
    OrvikAdManager::ShowRewardedAd("rewardDouble", true);
}

void CoinRewardView::VideoCompleted() {
    // Set before closing, so code that runs during the close already reads 2.
    rate = 2;
    CloseView();
}

void CoinRewardView::CloseView() { UIBaseView::CloseView(); }

void CoinRewardView::OnEnable() { OrvikAdManager::ShowNativeAd(); }

void CoinRewardView::OnDisable() { OrvikAdManager::HideNativeAd(); }
