/*
 * Fills the main view's labels when it opens and then keeps the balance, name and picture current
 * through RefreshView. The invite code is handled apart: its label starts with an empty code, and
 * a coroutine rewrites it once a code exists. Enabling and disabling the view also shows and hides
 * the native ad.
 */
#include "redpacket/UIShopMainView.h"

#include "core/AsyncImageDownload.h"
#include "core/Format.h"
#include "core/GlobalSetting.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "monetization/WechatManager.h"
#include "redpacket/CommutilMethod.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT_AS(ShopCity::UIShopMainView, "UIShopMainView");

namespace {

void SetMainText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

}  // namespace

namespace ShopCity {

void UIShopMainView::InitView(ENUM_VIEWS id) {
    InitTitle(id);
    SetMainText(labMyScoreKey, LocalizeUtil::GetText("myscore"));
    SetMainText(labMyName, CommutilMethod::GetMyName());
    SetMainText(labredpackKey, LocalizeUtil::GetText("redapck_money"));
    SetMainText(labObtainScore, LocalizeUtil::GetText("get_score"));
    SetMainText(labInviteCode, LocalizeUtil::GetText("inviet_code", ""));
    const char* captions[] = {"readpack_withdrawl", "score_task", "invite_friend", "share"};
    // Both bounds count: a template with fewer than four labels is not overrun, and labels beyond
    // the four keys keep their own text.
    for (size_t i = 0; i < labBtnList.size() && i < 4; ++i) SetMainText(labBtnList[i], LocalizeUtil::GetText(captions[i]));
    RefreshView();
    StartCoroutine("WaitInviteCode", WaitInviteCode());
    SetMainText(version, "Ver." + GlobalSetting::ConfigData.AppVersion);
}

engine::Routine UIShopMainView::WaitInviteCode() {
    // The code may still be empty when the view opens, so it is polled; the label keeps its
    // empty-code text until then.
    co_await engine::WaitUntil{[] { return !CommutilMethod::GetInviteCode().empty(); }};
    SetMainText(labInviteCode, LocalizeUtil::GetText("inviet_code", CommutilMethod::GetInviteCode()));
}

void UIShopMainView::RefreshView() {
    // Read once, so the points label and the money label show the same balance.
    const int points = CommutilMethod::GetAP();
    SetMainText(labMyScoreValue, std::to_string(points));
    SetMainText(labredpackValue, LocalizeUtil::GetText("about_money", Format("{0}", RedPacketData::GetRMB(points))));
    // Needs both a bound account and a picture address; otherwise the name set in InitView stays
    // and no picture is requested.
    if (RedPacketData::GetIsBindAccount() && !WechatManager::headimgurl.empty()) {
        SetMainText(labMyName, CommutilMethod::GetMyName());
        LoadPicture();
    }
}

// Tests the address itself because button 3 comes here without the check in RefreshView.
void UIShopMainView::LoadPicture() {
    if (engine::Image* picture = icon.Get())
        if (!WechatManager::headimgurl.empty()) AsyncImageDownload::Instance()->SetAsyncImage(WechatManager::headimgurl, picture);
}

void UIShopMainView::ButtonClick(int index) {
    ViewContoller* layer = ViewContoller::_instance.Get();
    switch (index) {
        case 0: if (layer) layer->CreateView(ENUM_VIEWS::WITH_DRAWAL); break;
        case 1: if (layer) layer->CreateView(ENUM_VIEWS::TASK_VIEW); break;
        case 2: if (layer) layer->CreateView(ENUM_VIEWS::COMMISSIONVIEW_RECORD); break;
        case 3: LoadPicture(); break;
        default: break;
    }
}

void UIShopMainView::OpenCodeView() {
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->CreateView(ENUM_VIEWS::ENTER_CODE);
}

// The label test skips the wait when there is no label to write the code to.
void UIShopMainView::OnEnable() {
    OrvikAdManager::ShowNativeAd();
    // Uncovered again: the routine stopped while hidden.
    if (eNUM_ == ENUM_VIEWS::MAIN_SHOP_CITY && labInviteCode) StartCoroutine("WaitInviteCode", WaitInviteCode());
}

void UIShopMainView::OnDisable() { OrvikAdManager::HideNativeAd(); }

}  // namespace ShopCity
