/*
 * Offers one held withdrawal option at a time and sends it once enough rewarded videos are
 * watched. ViewRefresh picks the option and copies it into item; WithdrawClick takes the required
 * count from that copy and starts a video; OnVideoDone raises the stored counter and, when it
 * suffices, sends the request for item.ID. RefreshHubButton has the ButtonRedPacket button updated
 * when the view closes through CloseClick or a request is sent.
 */
#include "redpacket/UIPointThreeYuanRedpack.h"

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/ButtonRedPacket.h"
#include "redpacket/CommutilMethod.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(UIPointThreeYuanRedpack);

void UIPointThreeYuanRedpack::InitView(ENUM_VIEWS id) {
    UIBaseView::InitView(id);
    ViewRefresh();
}

void UIPointThreeYuanRedpack::SetBtnActive(bool flag) {
    if (engine::GameObject* b = withdrawBtn.Get()) b->SetActive(flag);
    if (engine::GameObject* b = recordBtn.Get()) b->SetActive(flag);
    if (engine::GameObject* b = returnGameBtn.Get()) b->SetActive(!flag);
}

void UIPointThreeYuanRedpack::ViewRefresh() {
    // A refresh can still arrive after closing; without this test the branch for no held option
    // would close the view again.
    if (closedByLayer) return;
    RedPacketData* data = RedPacketData::Instance.Get();
    const ModelRedPacketItem* held = nullptr;
    // The lowest held id wins: with no 11 and two each of 12 and 13, option 12 is taken. Without
    // data the loop does not run and held stays null.
    for (int id = kFirstOption; data && id <= kLastOption && !held; ++id)
        if (const ModelRedPacketItem* option = data->GetRedPacketData(id); option && option->Count > 0) held = option;
    if (!held) {
        CloseClick();
        return;
    }
    // Copied by value because the pointer leads into RedPacketData's own storage, while later
    // clicks and video callbacks still need the option.
    item = *held;
    if (engine::Text* t = taskLab.Get())
        t->SetText(LocalizeUtil::GetText("level_money_reward",
                                         std::vector<std::string>{std::to_string(item.AP), Format("{0}", item.RMB)}));
    // Sprites follow the option order: ID 11 takes entry 0 and ID 19 entry 8. An entry beyond the
    // list leaves the image as it is.
    const size_t entry = static_cast<size_t>(item.ID - kFirstOption);
    if (engine::Image* image = redImg.Get(); image && entry < moneySprites.size()) image->sprite = moneySprites[entry];
    // An AP of 100 still shows the withdraw and record buttons; 101 shows the return button
    // instead.
    SetBtnActive(item.AP <= kWithdrawMaxLevel);
    FollowWithdrawal();
}

// Changes only whether the button reacts; whether it is visible stays with SetBtnActive.
void UIPointThreeYuanRedpack::FollowWithdrawal() {
    RedPacketData* data = RedPacketData::Instance.Get();
    if (engine::GameObject* b = withdrawBtn.Get())
        if (auto* button = b->GetComponent<engine::Button>()) button->interactable = !(data && data->WithdrawalPending());
}

void UIPointThreeYuanRedpack::RefreshHubButton() {
    if (ButtonRedPacket* hub = ButtonRedPacket::instance.Get()) hub->UpdatePointThreeBtn();
}

// Also called by ViewRefresh when no option is held, so it can run without a click.
void UIPointThreeYuanRedpack::CloseClick() {
    RefreshHubButton();
    CloseView();
}

void UIPointThreeYuanRedpack::WithdrawClick() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    RedPacketData* data = RedPacketData::Instance.Get();
    if (data && data->WithdrawalPending()) return;
    // Checked before any video starts, so an unbound player is pointed to the RedGuide view
    // without watching one for nothing.
    if (!RedPacketData::GetIsBindAccount()) {
        ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_bind_tip"), LocalizeUtil::GetText("Text_bind_content"), 26, "", [] {
            if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->CreateView(ENUM_VIEWS::RedGuide);
        });
        return;
    }
    // An AdCount of 0 or 1 both ask for one video.
    requirePlayCount = item.AdCount > 1 ? item.AdCount : 1;
    OrvikAdManager::adsFinishListerner = [self = engine::Ref<UIPointThreeYuanRedpack>(this)] {
        if (UIPointThreeYuanRedpack* view = self.Get(); view && !view->closedByLayer) view->OnVideoDone();
    };
    OrvikAdManager::ShowRewardedAd("PointThreeYuan", false);
}

void UIPointThreeYuanRedpack::OnVideoDone() {
    // With 3 videos required and 1 stored, this one makes 2 and the message names 1 remaining; the
    // next makes 3 and goes on to the withdrawal. The count is stored before any check, so it does
    // not depend on the view staying open.
    const int watched = engine::PlayerPrefs::GetInt(AdCountKey, 0) + 1;
    engine::PlayerPrefs::SetInt(AdCountKey, watched);
    if (watched < requirePlayCount) {
        ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_option_title"),
                                     LocalizeUtil::GetText("Text_Still_Ad_Count", std::to_string(requirePlayCount - watched)), 26);
        return;
    }
    // The count goes back to 0 only once the withdrawal is sent: videos watched while the
    // condition is not met stay counted.
    RedPacketData* data = RedPacketData::Instance.Get();
    // After a refusal the count is already high enough, so the next completed video comes straight
    // back to this test.
    if (!data || !CommutilMethod::CheckExchangeCondition()) {
        ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_option_title"),
                                     LocalizeUtil::GetText("Text_exchange_reason_coin"), 26);
        return;
    }
    engine::PlayerPrefs::SetInt(AdCountKey, 0);
    data->SendPlayerExchangeRequest(item.ID);
    RefreshHubButton();
    // The view stays open after sending, so the button is brought in line at once. A later
    // ViewRefresh moves to the next held option or closes the view.
    FollowWithdrawal();
}

void UIPointThreeYuanRedpack::RecordClick() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->CreateView(ENUM_VIEWS::WITH_DRAWAL_RECORD);
}

void UIPointThreeYuanRedpack::OnEnable() {
    OrvikAdManager::ShowNativeAd();
    // follow_ keeps callbacks with a raw this until OnDisable stops it.
    follow_.Start([this] { ViewRefresh(); }, [this] { FollowWithdrawal(); });
    // Shown again after a view above it closed; the first showing refreshes in InitView.
    if (eNUM_ == ENUM_VIEWS::PointThreeYuanRedpack) ViewRefresh();
}

void UIPointThreeYuanRedpack::OnDisable() {
    OrvikAdManager::HideNativeAd();
    follow_.Stop();
}
