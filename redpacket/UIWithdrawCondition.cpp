/*
 * Shows what still stands between the player and a cash-out option: first a sign-in condition,
 * then a level. ViewRefresh tests them in that order, shows the first one unmet and closes the
 * view when both are met. The sign button plays a rewarded video and then continues the sign-in;
 * while enabled, the view listens to SignRefresh, which runs ViewRefresh again. The seven-day
 * option counts days through DataManager, while the other options share the slot kSignSlot.
 */
#include "redpacket/UIWithdrawCondition.h"

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/RedPacketData.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/RedPacketConfig.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(UIWithdrawCondition);

void UIWithdrawCondition::InitView(ENUM_VIEWS id, const ViewParams& params) {
    UIBaseView::InitView(id);
    // Without an index parameter the view works with option 0.
    index = ParamInt(params, "index").value_or(0);
    RedPacketData* data = RedPacketData::Instance.Get();
    const ModelRedPacketItem* option = nullptr;
    // The seven-day option is looked up in the live RedPacketData, the others in the shipped
    // configuration. If nothing is found, the tip keeps its text and the conditions are still
    // checked.
    if (index == kSevenDayOption) {
        option = data ? data->GetRedPacketData(kSevenDayOption) : nullptr;
    } else {
        const auto& shipped = RedPacketConfig::GetRPItemData();
        if (auto it = shipped.find(index); it != shipped.end()) option = &it->second;
    }
    if (option)
        if (engine::Text* t = textTip.Get()) t->SetText(LocalizeUtil::GetText("withdrawl_rule2", Format("{0}", option->RMB)));
    ViewRefresh();
}

// Once today is signed the button stays visible but cannot be pressed, and both message and
// caption switch to their signed wording.
void UIWithdrawCondition::ShowSign(int needed, int signedDays, bool todaySigned) {
    engine::Button* button = signBtn.Get();
    if (button) {
        button->gameObject()->SetActive(true);
        button->interactable = !todaySigned;
    }
    // The needed count goes first and the signed count second, as arguments to either message.
    const std::vector<std::string> counts{std::to_string(needed), std::to_string(signedDays)};
    if (engine::Text* t = textMessage.Get())
        t->SetText(LocalizeUtil::GetText(todaySigned ? "withdrawl_cond1" : "withdrawl_cond2", counts));
    if (engine::Text* t = btnTxt.Get()) t->SetText(LocalizeUtil::GetText(todaySigned ? "signed" : "sign"));
}

void UIWithdrawCondition::ViewRefresh() {
    // Hidden at the start of each refresh; ShowSign alone brings it back, so the level message
    // appears without a button.
    if (engine::Button* b = signBtn.Get()) b->gameObject()->SetActive(false);
    RedPacketData* data = RedPacketData::Instance.Get();
    if (index == kSevenDayOption) {
        const ModelRedPacketItem* seven = data ? data->GetRedPacketData(kSevenDayOption) : nullptr;
        const bool today = DataManager::IsTodaySigned();
        // Today's sign-in is added on top of the stored day count: 3 stored days and a signed
        // today make 4, which still shows the sign step if 7 are needed.
        const int signedDays = DataManager::GetCurSignDay() + (today ? 1 : 0);
        // Without option data the needed count is 0, so the check goes straight on to the level. A
        // missing slot in the other branch does the same.
        const int needed = seven ? seven->AdCount : 0;
        if (signedDays < needed) return ShowSign(needed, signedDays, today);
    } else if (const SignInfo* slot = data ? data->GetSignInfoByID(kSignSlot) : nullptr;
               slot && slot->finishSignCount < slot->signCount) {
        return ShowSign(slot->signCount, slot->finishSignCount, data->isTodaySigned);
    }
    // The sign-in condition is met: the level decides (the game ends below it).
    if (PlayerDataManager::Instance()->CurrentLevelNo < kLevelNeeded) {
        if (engine::Text* t = textMessage.Get())
            t->SetText(LocalizeUtil::GetText("withdrawl_cond4", std::to_string(kLevelNeeded)));
        return;
    }
    // Also reached from InitView, so a view opened with both conditions met closes at once.
    CloseView();
}

void UIWithdrawCondition::SignClick() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // The video can outlast the view, so the listener holds a Ref and checks it, together with
    // closedByLayer, before going on.
    OrvikAdManager::adsFinishListerner = [self = engine::Ref<UIWithdrawCondition>(this)] {
        if (UIWithdrawCondition* view = self.Get(); view && !view->closedByLayer) view->OnSignVideoDone();
    };
    OrvikAdManager::ShowRewardedAd("WithdrawSign", false);
}

void UIWithdrawCondition::OnSignVideoDone() {
    // The seven-day option signs nothing here; it opens the daily sign-in reward view instead.
    if (index == kSevenDayOption) {
        if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->CreateView(ENUM_VIEWS::DaySignedRewardView);
        return;
    }
    if (RedPacketData* data = RedPacketData::Instance.Get()) {
        // Inert until the sign-in reply refreshes the view.
        if (engine::Button* b = signBtn.Get()) b->interactable = false;
        data->SendCashSignRequest(kSignSlot);
    }
}

void UIWithdrawCondition::CloseClick() { CloseView(); }

void UIWithdrawCondition::OnEnable() {
    OrvikAdManager::ShowNativeAd();
    // The callback captures a plain this, so OnDisable has to remove it with the stored handle;
    // otherwise SignRefresh could call into a view that is gone.
    if (RedPacketData* data = RedPacketData::Instance.Get())
        signHandle_ = data->SignRefresh.Add([this] { ViewRefresh(); });
}

void UIWithdrawCondition::OnDisable() {
    OrvikAdManager::HideNativeAd();
    if (RedPacketData* data = RedPacketData::Instance.Get()) data->SignRefresh.Remove(signHandle_);
    signHandle_ = {};
}
