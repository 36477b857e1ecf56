/*
 * Presents one prize as red-packet points, cash or an item, and settles it when the view closes.
 * InitView stores the parameters and sets rate to 1; ClickReceiveReward closes at once for cash
 * and otherwise starts a rewarded video, whose completion sets rate to 2 and closes. CloseView is
 * thus the one place where a prize is granted or claimed, whichever way the view was left, and it
 * works from rateResKey, rewardNum, rate and isNeedDouble. waitingVideo_ and closed_ keep it from
 * running during the video or a second time.
 */
#include "screens/views/VideoDoubleRewardView.h"

#include "activities/ScratchCardData.h"
#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/RedPacketData.h"
#include "core/ServerItemIndex.h"
#include "core/Util.h"
#include "core/model/ItemEarnedBy.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/CommutilMethod.h"
#include "redpacket/MoneyPopTip.h"
#include "redpacket/UIDaySignView.h"
#include "ui/UIManager.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(VideoDoubleRewardView);

namespace {

void DoubleViewText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

void DoubleViewShow(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

}  // namespace

// Any key other than the four boosters, ResKey::None included, maps to Coin. InitView picks the
// icon and CloseView the granted item through this same mapping, so what is shown is what is
// given.
int VideoDoubleRewardView::ItemOfKey(int key) {
    switch (static_cast<ResKey>(key)) {
        case ResKey::BoosterCandyPack: return static_cast<int>(ServerItemIndex::BoosterCandyPack);
        case ResKey::BoosterHammer: return static_cast<int>(ServerItemIndex::BoosterHammer);
        case ResKey::BoosterVBomb: return static_cast<int>(ServerItemIndex::BoosterVBomb);
        case ResKey::BoosterHBomb: return static_cast<int>(ServerItemIndex::BoosterHBomb);
        default: return static_cast<int>(ServerItemIndex::Coin);
    }
}

void VideoDoubleRewardView::OnEnable() {
    OrvikAdManager::ShowNativeAd();
    // A covered view's tween goes on; its glow is started again only when it was stopped.
    if (eNUM_ == ENUM_VIEWS::VideoDoubleRewardView && !glow_.IsPlaying()) TurnGlow();
}

void VideoDoubleRewardView::OnDisable() { OrvikAdManager::HideNativeAd(); }

// Starts each run from angle 0. FastBeyond360 is needed for a full turn, as the shortest way from
// 0 to -360 is no turn at all; linear easing keeps the speed even where one loop meets the next,
// and -1 repeats without end.
void VideoDoubleRewardView::TurnGlow() {
    if (engine::Transform* glow = rotateImg.Get()) {
        glow->SetLocalEulerAngles({0, 0, 0});
        glow_ = engine::Tweens::LocalRotate(glow, {0, 0, -360}, kGlowTurnSeconds, engine::RotateMode::FastBeyond360)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Restart);
    }
}

void VideoDoubleRewardView::InitView(ENUM_VIEWS id, const ViewParams& params) {
    UIBaseView::InitView(id);
    TurnGlow();
    // A prize without a reward key shows and grants as coins.
    rateResKey = ParamInt(params, "ResKey").value_or(static_cast<int>(ResKey::None));
    rewardNum = ParamInt(params, "rewardNum").value_or(0);
    scratchId = ParamInt(params, "scratchId").value_or(0);
    // The mere presence of the key switches doubling off, whatever value it carries.
    isNeedDouble = params.count("isNeedDouble") == 0;
    // Only a trace of the prize: it is no error.
    engine::Log::Info("rateResKey:" + std::to_string(rateResKey) + " rewardNum:" + std::to_string(rewardNum));

    // All icons start hidden, and each branch below turns on just the ones its prize needs.
    DoubleViewShow(iconRedpack, false);
    DoubleViewShow(iconMonypage, false);
    if (engine::Image* icon = iconFirecracker.Get()) icon->gameObject()->SetActive(false);
    if (rateResKey == static_cast<int>(ResKey::Redpack)) {
        DoubleViewShow(iconRedpack, true);
        score = rewardNum;
        DoubleViewText(textButtton, LocalizeUtil::GetText(isNeedDouble ? "double_reward" : "happy_get"));
        RedPacketData* client = RedPacketData::Instance.Get();
        // Without a RedPacketData instance the balance is shown as 0.
        const int balance = client ? client->score : 0;
        if (RedPacketData::IsChineseRedPacket()) {
            DoubleViewText(jiText1, LocalizeUtil::GetText("Congratulation", Format("{0}", score)));
            DoubleViewText(jiText2, LocalizeUtil::GetText("Approximate", std::vector<std::string>{
                                                                             Format("{0}", balance),
                                                                             Format("{0}", RedPacketData::GetRMB(balance))}));
        } else {
            DoubleViewText(jiText1, LocalizeUtil::GetText("Congratulation_Foreign", Format("{0}", RedPacketData::GetRMB(score))));
            DoubleViewText(jiText2, LocalizeUtil::GetText("Approximate_Foreign", Format("{0}", RedPacketData::GetRMB(balance))));
        }
    } else if (rateResKey == static_cast<int>(ResKey::MoneyPage)) {
        // Cash in hundredths, shown with its cents.
        DoubleViewText(jiText1, LocalizeUtil::GetText("get_money_tip_format", Format("{0:F2}", rewardNum / 100.0)));
        // Cash shows both icons together, while red-packet points show iconRedpack alone.
        DoubleViewShow(iconRedpack, true);
        DoubleViewShow(iconMonypage, true);
        DoubleViewText(jiText2, "");
        DoubleViewText(textButtton, LocalizeUtil::GetText("happy_get"));
    } else {
        DoubleViewText(jiText1, "X " + std::to_string(rewardNum));
        DoubleViewText(jiText2, "");
        if (engine::Image* icon = iconFirecracker.Get()) {
            icon->gameObject()->SetActive(true);
            if (UIManager* ui = UIManager::instance.Get())
                icon->sprite = ui->GetServerRewardItemTypeSprite(static_cast<ServerItemIndex>(ItemOfKey(rateResKey)));
        }
        DoubleViewText(textButtton, LocalizeUtil::GetText("double_reward"));
    }
    // Scratch cash offers no video: its button shows no video sign.
    if (engine::Text* label = textButtton.Get())
        if (engine::Transform* button = label->transform()->parent())
            if (engine::Transform* video = button->Find("Icon"))
                video->gameObject()->SetActive(rateResKey != static_cast<int>(ResKey::MoneyPage));
    // Stays 1 unless VideoCompleted runs, so leaving by a close button settles the prize
    // undoubled.
    rate = 1;
    CommutilMethod::ShowCloseButton(closeBtn1.Get(), closeBtn2.Get());
    OrvikAdManager::HideBannerAd(true);
}

// In Chinese red-packet mode two pictures are replaced by their Chinese versions; otherwise they
// stay as they were set up.
void VideoDoubleRewardView::Start() {
    if (!RedPacketData::IsChineseRedPacket()) return;
    Util::RestImg(img1.Get(), "Art/RedPacket/redpack2_cn");
    Util::RestImg(img2.Get(), "Art/RedPacket/Icons/redpacket_icon_redpacket_cn");
}

void VideoDoubleRewardView::Update() {
    // A video that closed without its reward, or never started, leaves the buttons working.
    if (!waitingVideo_) return;
    OrvikAdManager* ads = OrvikAdManager::instance.Get();
    if (!ads || !ads->IsShowingRewarded()) waitingVideo_ = false;
}

void VideoDoubleRewardView::ClickReceiveReward() {
    if (closed_ || closedByLayer || waitingVideo_ || ScratchCardData::ClaimPending()) return;
    // Cash has nothing to double, so the button simply closes the view.
    if (rateResKey == static_cast<int>(ResKey::MoneyPage)) {
        CloseView();
        return;
    }
    // Set before the ad is requested: CloseView refuses to run while it is true, so the prize
    // cannot be settled at the single rate under a playing video.
    waitingVideo_ = true;
    // The listener is static and can outlive this view, so it holds a Ref and checks again that
    // the view exists and is still open before settling anything.
    OrvikAdManager::adsFinishListerner = [self = engine::Ref<VideoDoubleRewardView>(this)] {
        if (VideoDoubleRewardView* view = self.Get(); view && !view->closed_ && !view->closedByLayer) view->VideoCompleted();
    };
    OrvikAdManager::ShowRewardedAd(VideoKey, false);
}

// waitingVideo_ has to be cleared before CloseView, which would otherwise return at once. If a
// pending claim holds CloseView back, rate stays 2 and a later close still counts as doubled.
void VideoDoubleRewardView::VideoCompleted() {
    rate = 2;
    waitingVideo_ = false;
    CloseView();
}

void VideoDoubleRewardView::CloseView() {
    // Once, and not while the video plays or another card's claim is still out.
    if (closed_ || closedByLayer || waitingVideo_ || ScratchCardData::ClaimPending()) return;
    // Set before anything is sent, so a further call cannot grant or claim the prize again.
    closed_ = true;
    // The glow loops without end and has to be stopped explicitly.
    glow_.Kill();
    UIBaseView::CloseView();
    RedPacketData* client = RedPacketData::Instance.Get();
    if (rateResKey == static_cast<int>(ResKey::MoneyPage)) {
        // Scratch cash came with the card.
    } else if (rateResKey == static_cast<int>(ResKey::Redpack)) {
        if (!isNeedDouble) {
            // A dollar or more is claimed only after the video, never doubled.
            if (rate == 2 && client) client->SendClaimScratchRewardRequest(scratchId, false);
        } else if (client) {
            // The flag tells whether the video was watched: rate 1 sends false, rate 2 sends true.
            client->SendClaimScratchRewardRequest(scratchId, rate > 1);
        }
    } else {
        const auto item = static_cast<ServerItemIndex>(ItemOfKey(rateResKey));
        // Items are multiplied here and given to the player directly: 3 hammers become 6 after a
        // video. The claim request further down carries only the card's id and the doubling flag,
        // not the amount.
        const int amount = rate * rewardNum;
        if (PlayerDataManager* player = PlayerDataManager::Instance())
            player->RewardServerItem(item, amount, ItemEarnedBy::GuaGuaKa, -1, false);
        MoneyPopTip::ShowAddReward(static_cast<int>(item), amount);
        if (client) client->SendClaimScratchRewardRequest(scratchId, rate > 1);
    }
    // Runs for every kind of prize, after any claim has been sent, and then the scratch card's own
    // view is closed too.
    ScratchCardData::DropPendingPrize();
    ViewContoller::CloseView(ENUM_VIEWS::ScratchCardView);
}
