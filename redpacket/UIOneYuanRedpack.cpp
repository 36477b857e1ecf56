/*
 * Draws itself from RedPacketData and keeps no voucher count of its own, so ViewRefresh can run
 * again whenever the data changes. While the view is enabled, follow_ holds two callbacks:
 * ViewRefresh for a full redraw and FollowWithdrawal for the withdraw button alone. A finished
 * video and a sent withdrawal both close the view.
 */
#include "redpacket/UIOneYuanRedpack.h"

#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "monetization/AppsflyerMgr.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/CommutilMethod.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(UIOneYuanRedpack);

void UIOneYuanRedpack::InitView(ENUM_VIEWS id) {
    UIBaseView::InitView(id);
    ViewRefresh();
}

void UIOneYuanRedpack::SetBtnActive(bool flag) {
    if (engine::GameObject* b = withdrawBtn.Get()) b->SetActive(flag);
    if (engine::GameObject* b = recordBtn.Get()) b->SetActive(flag);
    if (engine::GameObject* b = inviteBtn.Get()) b->SetActive(!flag);
}

void UIOneYuanRedpack::ViewRefresh() {
    RedPacketData* data = RedPacketData::Instance.Get();
    // Missing data or a missing option counts as zero vouchers and leads to the task branch below.
    const ModelRedPacketItem* option = data ? data->GetRedPacketData(kVoucherOption) : nullptr;
    const int count = option ? option->Count : 0;
    if (engine::Text* t = countLab.Get()) t->SetText(std::to_string(count));
    // Must come before the task branch: with no vouchers it shows the invite button, which that
    // branch may hide again.
    SetBtnActive(count > 0);
    FollowWithdrawal();
    engine::Text* line = taskLab.Get();
    if (count > 0) {
        if (line) line->SetText("当前拥有" + std::to_string(count) + "个随机红包兑换券。");
        return;
    }
    const RedPacketTaskModel* task = data ? data->GetTaskData(kVoucherTaskId) : nullptr;
    // A task with status 1 is treated like a missing one: the line says the activity is not open
    // yet, and no video is offered.
    if (!task || task->status == 1) {
        if (line) line->SetText("活动暂未开启");
        if (engine::GameObject* b = inviteBtn.Get()) b->SetActive(false);
        return;
    }
    // A task finished 2 times out of 5 is shown as its description followed by "(2/5)".
    if (line)
        line->SetText(task->taskDes + "(" + std::to_string(task->target.targetFinishCount) + "/" +
                      std::to_string(task->target.targetCount) + ")");
}

void UIOneYuanRedpack::FollowWithdrawal() {
    RedPacketData* data = RedPacketData::Instance.Get();
    if (engine::GameObject* b = withdrawBtn.Get())
        if (auto* button = b->GetComponent<engine::Button>()) button->interactable = !(data && data->WithdrawalPending());
}

void UIOneYuanRedpack::InviteClick() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // The listener is a single static slot, so this replaces the previous one and must be set
    // before the ad is shown. The Ref and closedByLayer tests drop the result when the view is
    // gone or closed.
    OrvikAdManager::adsFinishListerner = [self = engine::Ref<UIOneYuanRedpack>(this)] {
        if (UIOneYuanRedpack* view = self.Get(); view && !view->closedByLayer) view->OnInviteVideoDone();
    };
    OrvikAdManager::ShowRewardedAd("yiyuan", false);
}

void UIOneYuanRedpack::OnInviteVideoDone() {
    AppsflyerMgr::TrackEvent("reward_yiyuan_complete", "1");
    CloseView();
    RedPacketData::SendPlayerEvent(RedPacketData::FINISH_COUNT, RedPacketData::ONE_REDPACKET, 0, 1);
}

void UIOneYuanRedpack::WithdrawClick() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    RedPacketData* data = RedPacketData::Instance.Get();
    // A pending withdrawal or a failed condition ends the click here, with the view left open and
    // nothing sent.
    if (!data || data->WithdrawalPending() || !CommutilMethod::CheckExchangeCondition()) return;
    data->SendPlayerExchangeRequest(kVoucherOption);
    CloseView();
}

void UIOneYuanRedpack::RecordClick() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->CreateView(ENUM_VIEWS::WITH_DRAWAL_RECORD);
}

void UIOneYuanRedpack::CloseClick() { CloseView(); }

void UIOneYuanRedpack::OnEnable() {
    OrvikAdManager::ShowNativeAd();
    // Both callbacks capture a raw this, so OnDisable has to stop follow_.
    follow_.Start([this] { ViewRefresh(); }, [this] { FollowWithdrawal(); });
    // Shown again after a view above it closed; the first showing refreshes in InitView.
    if (eNUM_ == ENUM_VIEWS::OneYuanRedpack) ViewRefresh();
}

void UIOneYuanRedpack::OnDisable() {
    OrvikAdManager::HideNativeAd();
    follow_.Stop();
}
