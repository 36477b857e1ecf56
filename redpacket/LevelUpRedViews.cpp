/*
 * Runs the level-up packet offers and shows the result of a claim. OfferAfterWin opens the
 * overseas offer when a type 0 packet is claimable; both offers read the amount from LevelRedData,
 * and a finished rewarded video closes the view and sends the claim. The result view only displays
 * the reward and balance it finds when opened. As elsewhere, the ad callback sits in the shared
 * adsFinishListerner slot and must check that its view still exists.
 */
#include "redpacket/LevelUpRedViews.h"

#include <algorithm>

#include "core/Format.h"
#include "core/LocalSaveMgr.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/CommutilMethod.h"
#include "redpacket/LevelRedData.h"
#include "redpacket/RedPacketConfig.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(OverSeasUILevelUpRedView);
VEX_REGISTER_COMPONENT(UILevelUpRedView);
VEX_REGISTER_COMPONENT(OverSeasLvRewardResultView);

namespace {

constexpr int kLevelClearEvent = 2001;
constexpr int kPlayerEventType = 100;

void ShowLevelUpText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

int OfferBalance() {
    RedPacketData* data = RedPacketData::Instance.Get();
    return data ? data->score : 0;
}

// "+$0.25": points as money with two decimals.
std::string PlusMoney(int points) {
    // 10000 points make one unit of money, so 2500 points give 0.25.
    return "+" + LocalizeUtil::GetText("dollars_num", Format("{0:F2}", static_cast<double>(points) / 10000.0));
}

// The claim of the first claimable level-up packet, when one is left.
void ClaimLevelUpPacket() {
    // Looked up when the claim is made, not when the offer was shown, so a packet no longer
    // claimable in the table is not sent; -1 means none is left.
    const int prizeId = LevelRedData::GetLevelRedprizeId(0);
    if (prizeId != -1) LevelRedData::SendClaimLevelPrizeRequest(prizeId, 0);
}

}  // namespace

// ---- the overseas offer ----

void OverSeasUILevelUpRedView::OfferAfterWin() {
    // Reported for each call, before the test for a packet, so a win without an offer counts too.
    RedPacketData::SendPlayerEvent(kPlayerEventType, kLevelClearEvent, 0, 1);
    if (LevelRedData::GetLevelRedprizeId(0) == -1) return;
    if (ViewContoller* views = ViewContoller::_instance.Get())
        views->CreateView(ENUM_VIEWS::LevelRedpack, ViewParams{{"afKey", std::string("LevelRed")}});
}

void OverSeasUILevelUpRedView::InitView(ENUM_VIEWS id, const ViewParams& params) {
    UIBaseView::InitView(id);
    // An empty or missing key keeps the current afKey, which ShowReward passes to the ad.
    if (const std::string key = ParamText(params, "afKey"); !key.empty()) afKey = key;
    UpdateView();
    engine::PlayerPrefs::SetInt("IS_FIRST_LEVEL_OPEN", 1);
    if (engine::Transform* light = circleLight.Get()) {
        light->SetLocalEulerAngles({0, 0, 0});
        // The same endless turn as in the gain view: 270 degrees per lap at constant speed, then
        // again from 0.
        light_ = engine::Tweens::LocalRotate(light, {0, 0, 270}, kLightTurnSeconds, engine::RotateMode::FastBeyond360)
                     .SetEase(engine::Ease::Linear)
                     .SetLoops(-1, engine::LoopType::Restart);
    }
    CommutilMethod::ShowCloseButton(closeBtn1.Get(), closeBtn2.Get());
}

void OverSeasUILevelUpRedView::UpdateView() {
    ShowLevelUpText(_TextTitle, LocalizeUtil::GetText("congratulation_title"));
    ShowLevelUpText(_TextRewawrd, LocalizeUtil::GetText("congratulation_content"));
    ShowLevelUpText(_TextClaim, LocalizeUtil::GetText("sign_label_1"));
    // With no claimable packet the id is -1 and the prize 0, so the label shows kLeastShownPoints.
    // That floor affects the text alone; the claim carries only an id and a type.
    const int prize = LevelRedData::GetPrize(0, LevelRedData::GetLevelRedprizeId(0));
    ShowLevelUpText(_TextMoney, PlusMoney(std::max(prize, kLeastShownPoints)));
}

void OverSeasUILevelUpRedView::ShowReward() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    OrvikAdManager::adsFinishListerner = [self = engine::Ref<OverSeasUILevelUpRedView>(this)] {
        // The claim is sent from here only if the view still exists and the layer has not closed
        // it.
        if (OverSeasUILevelUpRedView* view = self.Get(); view && !view->closedByLayer) view->SendGetLevelPrizeRequest();
    };
    OrvikAdManager::ShowRewardedAd(afKey, false);
}

// The view can close first because the claim needs nothing from it: the packet is looked up in the
// table.
void OverSeasUILevelUpRedView::SendGetLevelPrizeRequest() {
    CloseView();
    ClaimLevelUpPacket();
}

// The way out without the video: no claim is sent, so the packet stays claimable, and an
// interstitial may follow.
void OverSeasUILevelUpRedView::CloseViewWithIntersititialAd() {
    CloseView();
    OrvikAdManager::ShowInterstitialAdProb(false);
}

// ---- the Chinese offer ----

void UILevelUpRedView::InitView(ENUM_VIEWS id) {
    UIBaseView::InitView(id);
    UpdateView();
    // Hidden first and shown by the delayed call after kCloseButtonSeconds.
    if (engine::GameObject* b = CloseBtn.Get()) b->SetActive(false);
    Invoke("ShowCloseButton", kCloseButtonSeconds, [this] { ShowCloseButton(); });
}

void UILevelUpRedView::UpdateView() {
    ShowLevelUpText(_TextTitle, LocalizeUtil::GetText("red_level_1"));
    // Kept for the prize lookup below; the claim itself searches for the first claimable packet
    // again.
    _prizeID = LevelRedData::GetLevelRedprizeId(0);
    const int prize = LevelRedData::GetPrize(0, _prizeID);
    const int balance = OfferBalance();
    // The prize is shown as it is, without the minimum of the overseas offer, so it reads 0 when
    // nothing is claimable.
    ShowLevelUpText(_TextRed, std::to_string(prize));
    ShowLevelUpText(_TextMoney, LocalizeUtil::GetText("Text_exchange_rmb", Format("{0}", RedPacketData::GetRMB(prize))));
    ShowLevelUpText(_TextCur, LocalizeUtil::GetText("red_level_2", std::to_string(balance)));
    ShowLevelUpText(_TextCurMoney, LocalizeUtil::GetText("Text_exchange_rmb", Format("{0}", RedPacketData::GetRMB(balance))));
    ShowLevelUpText(_TextBtn, LocalizeUtil::GetText("sign_label_1"));
}

void UILevelUpRedView::ShowReward() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // Set before the ad is shown. The reference, rather than a captured this, lets the callback
    // find out that the view was destroyed meanwhile.
    OrvikAdManager::adsFinishListerner = [self = engine::Ref<UILevelUpRedView>(this)] {
        if (UILevelUpRedView* view = self.Get(); view && !view->closedByLayer) view->SendGetLevelPrizeRequest();
    };
    OrvikAdManager::ShowRewardedAd("LevelRed", false);
}

void UILevelUpRedView::SendGetLevelPrizeRequest() {
    CloseView();
    ClaimLevelUpPacket();
}

void UILevelUpRedView::ShowCloseButton() {
    if (engine::GameObject* b = CloseBtn.Get()) b->SetActive(true);
}

void UILevelUpRedView::OnEnable() { OrvikAdManager::ShowNativeAd(); }

void UILevelUpRedView::OnDisable() {
    // The native ad is taken down before the interstitial is requested, so the two do not overlap.
    OrvikAdManager::HideNativeAd();
    if (OrvikAdManager* ads = OrvikAdManager::instance.Get()) ads->ShowInterstitialAd(false);
}

// ---- the overseas result ----

void OverSeasLvRewardResultView::InitView(ENUM_VIEWS id, const ViewParams& params) {
    UIBaseView::InitView(id);
    // Same scale as PlusMoney: a balance of 12500 points reads 1.25.
    ShowLevelUpText(TextBalance, LocalizeUtil::GetText("balance_value", Format("{0:F2}", static_cast<double>(OfferBalance()) / 10000.0)));
    ShowLevelUpText(TextTitle, LocalizeUtil::GetText("cash_bonus"));
    ShowLevelUpText(TextAdd, LocalizeUtil::GetText("balance_deposited"));
    ShowLevelUpText(TextOk, LocalizeUtil::GetText("confirm"));
    // The first configured position that has red-packet data supplies the withdrawal amount; if
    // none has, the label keeps its text.
    for (const auto& [position, item] : RedPacketConfig::GetRPItemData())
        if (CommutilMethod::IsRedpacketDataContainKey(position)) {
            ShowLevelUpText(TextWithdrwal, LocalizeUtil::GetText("withdrwal_value", Format("{0}", item.RMB)));
            break;
        }
    // The same minimum as in the offer, so a small or missing reward shows the amount the offer
    // showed for it.
    ShowLevelUpText(TextRewardNum, PlusMoney(std::max(ParamInt(params, "rewardNum").value_or(0),
                                              OverSeasUILevelUpRedView::kLeastShownPoints)));
}
