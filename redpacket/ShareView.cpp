/*
 * Shows the share task and starts the share. Opening the view and returning to the app both go
 * through Refresh, which copies the task from the red-packet data and fills the labels, or closes
 * the view when the task is gone. A click asks for the share and reports the event, or says that
 * WeChat has to be installed, and closes the view in both cases.
 */
#include "redpacket/ShareView.h"

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "monetization/WechatManager.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(ShareView);

void ShareView::InitView(ENUM_VIEWS id) {
    // The base sets the view up first, because Refresh may close it straight away.
    UIBaseView::InitView(id);
    Refresh();
}

void ShareView::Refresh() {
    RedPacketData* data = RedPacketData::Instance.Get();
    const RedPacketTaskModel* found = data ? data->GetTaskData(kShareTaskId) : nullptr;
    if (!found) {
        CloseView();
        return;
    }
    // A copy, so the view does not depend on the data's own task staying in place.
    task = *found;
    if (engine::Text* t = value.Get()) t->SetText(std::to_string(task.prize));
    // A prize of 5000 points is shown as 0.5.
    if (engine::Text* t = price.Get())
        t->SetText(LocalizeUtil::GetText("Text_exchange_rmb", Format("{0}", static_cast<float>(task.prize) / 10000.0f)));
    if (engine::Text* t = des.Get())
        t->SetText(RedPacketData::GetTaskName(RedPacketData::SHARE_WXSHARELINK_COUNT, RedPacketData::FINISH_COUNT) + "(" +
                   std::to_string(task.target.targetFinishCount) + "/" + std::to_string(task.target.targetCount) + ")");
}

void ShareView::ShareClick() {
    engine::Log::Info("ShareClick");
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (WechatManager::IsWXAppInstalled()) {
        WechatManager::RequestShareInviteCode();
        RedPacketData::SendPlayerEvent(RedPacketData::FINISH_COUNT, RedPacketData::SHARE_WXSHARELINK_COUNT, 0, 1);
    } else {
        ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_option_title"), LocalizeUtil::GetText("Text_install_wechat"), 30);
    }
    CloseView();
}

void ShareView::CloseClick() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    CloseView();
}

void ShareView::OnApplicationPause(bool paused) {
    if (paused) {
        engine::Log::Info("切换到后台");
        return;
    }
    // The task may have moved on while the app was in the background, so it is read again, except
    // in a view that its layer has already closed.
    if (!closedByLayer) Refresh();
}

// The native ad is tied to the view being enabled; the two calls must stay paired or the ad would
// outlast the view.
void ShareView::OnEnable() { OrvikAdManager::ShowNativeAd(); }
void ShareView::OnDisable() { OrvikAdManager::HideNativeAd(); }
