/*
 * Builds the sign-in rows from SignData's list and keeps them current. Start publishes the panel
 * as Instance and hooks three SignData callbacks; Update waits for the first list and builds the
 * rows once, and later lists reach them by slot id through UpdateSignItem. RefreshView starts a
 * repeat each second that drives the late-sign countdown and ends itself when the SuppleSign lock
 * is over.
 */
#include "redpacket/UISignView.h"

#include "activities/BuffTimeMgr.h"
#include "activities/SignData.h"
#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Object.h"
#include "engine/TypeRegistry.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/UISignItem.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(UISignView);

namespace {

void SignViewRefreshRows() { UISignView::UpdateSignItem(); }
void SignViewRestartLock() { UISignView::RefreshView(); }
void SignViewRefreshMainView() { ViewContoller::RefreshView(ENUM_VIEWS::MAIN_SHOP_CITY); }

}  // namespace

void UISignView::Start() {
    Instance = this;
    SignData::updateSignItem = SignViewRefreshRows;
    SignData::refreshView = SignViewRestartLock;
    SignData::refreshMainView = SignViewRefreshMainView;
    // The template is only there to be copied; BuildRows switches each copy on.
    if (engine::GameObject* row = signItem.Get()) row->SetActive(false);
}

// The wait for the first list, checked each frame.
void UISignView::Update() {
    if (!built_ && SignData::CheckSignData()) BuildRows();
}

void UISignView::OnDestroy() {
    // A newer panel may have taken over Instance and the callbacks, so only the current owner
    // clears them.
    if (Instance.Get() == this) {
        Instance = nullptr;
        SignData::updateSignItem = nullptr;
        SignData::refreshView = nullptr;
        SignData::refreshMainView = nullptr;
    }
}

void UISignView::BuildRows() {
    // Set before the template check, so a missing template is not tried again each frame.
    built_ = true;
    for (auto& [id, row] : _itemList)
        if (row) engine::Object::Destroy(row->gameObject());
    _itemList.clear();
    engine::GameObject* prototype = signItem.Get();
    if (!prototype) return;
    for (const SignModule& slot : SignData::_SignData) {
        engine::GameObject* copy = engine::Instantiate(prototype, container.Get());
        copy->SetActive(true);
        UISignItem* row = copy->GetComponent<UISignItem>();
        if (!row) continue;
        row->UpdateItem(slot);
        _itemList[slot.signId] = row;
    }
}

void UISignView::WatchAdToGetReward(int signid) {
    UISignView* view = Instance.Get();
    if (!view) return;
    view->_signid = signid;
    // The listener is in place before the video starts, and it captures the id by value, so a
    // later change to _signid does not alter the request.
    OrvikAdManager::SetAdsFinishedListener(
        [signid] { SignData::SendSignRequest(signid, static_cast<int>(RedPacketData::SignMode::REPLACEMENT)); });
    OrvikAdManager::ShowRewardedAd("SignRed", false);
}

void UISignView::RefreshView() {
    UISignView* view = Instance.Get();
    if (!view) return;
    // Cancelled first, so a restart replaces the running repeat instead of adding to it.
    view->CancelInvoke("UpdateItemAds");
    engine::Ref<UISignView> self = view;
    view->InvokeRepeating("UpdateItemAds", 0.0f, 1.0f, [self] {
        if (self) self->UpdateItemAds();
    });
    UpdateSignItem();
}

// Walks the list, not the rows: a row whose slot has left the list keeps its last data.
void UISignView::UpdateSignItem() {
    UISignView* view = Instance.Get();
    if (!view) return;
    for (const SignModule& slot : SignData::_SignData)
        if (auto it = view->_itemList.find(slot.signId); it != view->_itemList.end() && it->second)
            it->second->RefreshItem(slot);
}

void UISignView::UpdateItemAds() {
    std::shared_ptr<BuffTimeItem> lock = BuffTimeMgr::GetInstance().GetBuffItem(BuffTimeEnum::SuppleSign);
    const bool locked = lock && lock->remainSeconds > 0;
    // The repeat stops on the first tick without a lock, but the loop below still runs on that
    // tick to free the buttons and restore their captions.
    if (!locked) CancelInvoke("UpdateItemAds");
    for (auto& [id, row] : _itemList) {
        if (!row) continue;
        row->SetWatchAdsState(!locked);
        row->UpdateAdsTimes(locked ? lock->remainSeconds : 0);
    }
}
