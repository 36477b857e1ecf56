/*
 * Runs the profit screens: progress, merging fragments, earnings and details, sharing, ranking, a
 * gained fragment and withdrawal. The views take their values from ProfitDataMgr when they are
 * shown, and the main view also refills on ViewRefresh. Requests go out through RedPacketData,
 * whose pending flags block a second merge or withdrawal until the first is answered. Clicks play
 * the button sound first, then open another view through ViewContoller, close this one or start
 * the action.
 */
#include "redpacket/ProfitViews.h"

#include "core/AsyncImageDownload.h"
#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SoundSFX.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "monetization/WechatManager.h"
#include "redpacket/MoneyPopTip.h"
#include "redpacket/ProfitDataMgr.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(ProfitMainView);
VEX_REGISTER_COMPONENT(PieceCount);
VEX_REGISTER_COMPONENT(ProfitCompoundView);
VEX_REGISTER_COMPONENT(ProfitEarningsView);
VEX_REGISTER_COMPONENT(ProfitDetailsView);
VEX_REGISTER_COMPONENT(ProfitShareView);
VEX_REGISTER_COMPONENT(ProfitRankCellView);
VEX_REGISTER_COMPONENT(ProfitRankView);
VEX_REGISTER_COMPONENT(ProfitGainView);
VEX_REGISTER_COMPONENT(ProfitWithdrawView);

namespace {

// Where the profit pictures loaded by name live.
constexpr const char* kProfitArt = "Art/RedPacket/Profit/";

void ProfitText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

void ProfitClick() { SoundSFX::Play(SFXIndex::ButtonClick); }

void OpenProfitView(ENUM_VIEWS id) {
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->CreateView(id);
}

void ProfitPicture(const engine::Ref<engine::Image>& image, const std::string& name) {
    Util::RestImg(image.Get(), kProfitArt + name);
}

// WeChat missing: the message that asks to install it.
void AskForWechat() {
    ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_option_title"), LocalizeUtil::GetText("Text_install_wechat"),
                                 30);
}

}  // namespace

// ---- main ----

void ProfitMainView::OnEnable() {
    // The listener holds a Ref rather than the bare pointer, so a call after the view is destroyed
    // does nothing.
    engine::Ref<ProfitMainView> self(this);
    refresh_ = ProfitDataMgr::getInstance().ViewRefresh.Add([self] {
        if (ProfitMainView* v = self.Get()) v->FillView();
    });
    // Sent after the listener is added, so the reply's refresh reaches this view. FillView then
    // shows the stored values while the request is under way.
    if (RedPacketData* data = RedPacketData::Instance.Get()) data->SendGetBonusRequest();
    FillView();
}

void ProfitMainView::OnDisable() {
    // Pairs with the Add in OnEnable. Without it, showing the view again would add a second
    // listener and fill the labels twice for one reply.
    ProfitDataMgr::getInstance().ViewRefresh.Remove(refresh_);
    refresh_ = {};
}

void ProfitMainView::FillView() {
    const ProfitDataMgr& p = ProfitDataMgr::getInstance();
    // activeProgress is a fraction: 0.5 reads as 50% here and fills half of the bar below.
    ProfitText(proValue, Format("已完成{0}%", p.activeProgress * 100));
    ProfitText(profitYday, Format("{0}", p.platformGains));
    ProfitText(profitTotal, Format("{0}", p.totalPlatformGains));
    ProfitText(profitAverage, Format("{0}", p.gainsPerPoint));
    ProfitText(countTotal, Format("{0}", p.totalPoint));
    ProfitText(countToday, Format("{0}", p.todayProduceCount));
    ProfitText(countDelay, Format("{0}", p.preProduceCount));
    if (engine::Image* fill = proImg.Get()) fill->SetFillAmount(p.activeProgress);
}

void ProfitMainView::InviteClick() {
    ProfitClick();
    OpenProfitView(ENUM_VIEWS::ProfitShare);
}

void ProfitMainView::RankClick() {
    ProfitClick();
    OpenProfitView(ENUM_VIEWS::ProfitRank);
}

void ProfitMainView::CompoundClick() {
    ProfitClick();
    // The merge is the Chinese mode's alone.
    if (!RedPacketData::IsChineseRedPacket()) return;
    OpenProfitView(ENUM_VIEWS::ProfitCompound);
}

void ProfitMainView::Details1Click() {
    ProfitClick();
    OpenProfitView(ENUM_VIEWS::ProfitEarnings);
}

void ProfitMainView::Details2Click() {
    ProfitClick();
    OpenProfitView(ENUM_VIEWS::ProfitDetails);
}

void ProfitMainView::WithdrawClick() {
    ProfitClick();
    OpenProfitView(ENUM_VIEWS::ProfitWithdraw);
}

void ProfitMainView::BackClick() {
    ProfitClick();
    CloseView();
}

// ---- merge ----

void ProfitCompoundView::OnEnable() { FillView(); }

void ProfitCompoundView::OnDisable() {
    // A covered view drops its spin; the merge is asked for only when a spin completes.
    spin_.Kill();
    spin_ = {};
    // A spin stopped halfway leaves the picture tilted, so it is set upright for the next showing.
    if (engine::Image* bg = bgImg.Get()) bg->transform()->SetLocalEulerAngles({0, 0, 0});
}

void ProfitCompoundView::FillView() {
    // Takes the fragments as they are at this moment; the slots below are filled from this member,
    // not from the store.
    pieceList = ProfitDataMgr::getInstance().pieceList;
    for (const engine::Ref<PieceCount>& slot : countTexts) {
        PieceCount* piece = slot.Get();
        if (!piece) continue;
        auto it = pieceList.find(piece->type);
        // The picture depends on the kind being listed, not on its count. A kind held 4 times
        // shows its picture and "x4", an unlisted kind hides it and shows "x0", and a kind listed
        // with 0 shows the picture with "x0".
        if (engine::Image* img = piece->img.Get()) img->gameObject()->SetActive(it != pieceList.end());
        ProfitText(piece->text, it != pieceList.end() ? "x" + std::to_string(it->second) : "x0");
    }
}

// The merge goes through two stages that both block another click: the spin, then the request sent
// when the spin completes. The fragments are checked before the spin starts, so too few bring up
// the tip and nothing turns. Without the background picture there is no spin and therefore no
// request.
void ProfitCompoundView::CompoundClick() {
    ProfitClick();
    RedPacketData* data = RedPacketData::Instance.Get();
    if (spin_.IsActive() || (data && data->CompoundPending())) return;
    if (!ProfitDataMgr::getInstance().IsCountEnough()) {
        MoneyPopTip::ShowAddMoney(std::string(kMergeTip));
        return;
    }
    engine::Image* bg = bgImg.Get();
    if (!bg) return;
    engine::Ref<ProfitCompoundView> self(this);
    spin_ = engine::Tweens::LocalRotate(bg->transform(), {0, 0, kSpinDegrees}, kSpinSeconds,
                                        engine::RotateMode::FastBeyond360)
                .SetEase(engine::Ease::OutCubic)
                .SetTarget(bg->gameObject())
                .OnComplete([self] {
                    // The view may be destroyed before the spin ends; the Ref is then empty and no
                    // merge is asked for.
                    if (!self) return;
                    if (RedPacketData* d = RedPacketData::Instance.Get()) d->SendCompoundRequest(false, true);
                });
}

void ProfitCompoundView::Update() {
    RedPacketData* data = RedPacketData::Instance.Get();
    // Uses the same two conditions as CompoundClick, so the button greys out during the spin and
    // the request and comes back by itself after the reply.
    if (engine::Button* b = compoundBtn.Get())
        b->interactable = !spin_.IsActive() && !(data && data->CompoundPending());
}

void ProfitCompoundView::CloseClick() {
    ProfitClick();
    CloseView();
}

// ---- information screens ----

void ProfitEarningsView::OnEnable() { OrvikAdManager::ShowNativeAd(); }
void ProfitEarningsView::OnDisable() { OrvikAdManager::HideNativeAd(); }

void ProfitEarningsView::CloseClick() {
    ProfitClick();
    CloseView();
}

void ProfitDetailsView::CloseClick() {
    ProfitClick();
    CloseView();
}

// ---- share ----

void ProfitShareView::InitView(ENUM_VIEWS id) {
    UIBaseView::InitView(id);
    RedPacketData* data = RedPacketData::Instance.Get();
    // Built once here and kept, so ShareClick sends the same text that the player sees. Without
    // RedPacketData the link and the code are empty.
    content = Format(kShareText, data ? data->wxshareLink : std::string(), data ? data->inviteCode : std::string());
    // The link and the code come from the server: plain text.
    if (engine::Text* t = des.Get()) t->supportRichText = false;
    ProfitText(des, content);
}

void ProfitShareView::ShareClick() {
    ProfitClick();
    if (WechatManager::IsWXAppInstalled())
        WechatManager::RequestForShareText(0, content);
    else
        AskForWechat();
}

void ProfitShareView::CloseClick() {
    ProfitClick();
    CloseView();
}

void ProfitShareView::OnEnable() { OrvikAdManager::ShowNativeAd(); }
void ProfitShareView::OnDisable() { OrvikAdManager::HideNativeAd(); }

// ---- ranking ----

void ProfitRankCellView::SetItem(const RankItem& item) {
    rankItem = item;
    hasItem = true;
    filled_ = false;
    if (isActiveAndEnabled()) InitView();
}

void ProfitRankCellView::Start() {
    if (!filled_) InitView();
}

void ProfitRankCellView::InitView() {
    // Leaves filled_ false, so a cell that starts without an item is still drawn when SetItem
    // brings one.
    if (!hasItem) return;
    filled_ = true;
    ProfitText(rankText, std::to_string(rankItem.ranking));
    // Names come from players: plain text, never markup.
    if (engine::Text* name = nameText.Get()) {
        name->supportRichText = false;
        name->SetText(rankItem.nickname);
    }
    ProfitText(countText, "分红矿+" + std::to_string(rankItem.score));
    ProfitText(lvText, "LV." + std::to_string(rankItem.lv));
    if (engine::Image* head = headImg.Get()) {
        RedPacketData* data = RedPacketData::Instance.Get();
        // A player without a picture address keeps the image the cell already has.
        if (data && !rankItem.headImgUrl.empty())
            AsyncImageDownload::Instance()->SetAsyncImage(data->GetHeadImgUrl(rankItem.headImgUrl), head);
    }
    if (engine::Image* medal = rankImg.Get()) {
        // Places 1 to 3 have a medal picture, rank_1 to rank_3. The others hide it, as does the
        // 999 of a player not yet placed.
        const bool shown = rankItem.ranking >= 1 && rankItem.ranking <= 3;
        medal->gameObject()->SetActive(shown);
        if (shown) ProfitPicture(rankImg, "rank_" + std::to_string(rankItem.ranking));
    }
}

void ProfitRankView::OnEnable() {
    // The rows of the last showing are destroyed first, since AddRows appends and would otherwise
    // list the places twice.
    for (const engine::Ref<engine::GameObject>& row : cellList)
        if (engine::GameObject* go = row.Get()) engine::Object::Destroy(go);
    cellList.clear();
    StartCoroutine("AddRows", [this] { return AddRows(); });
    if (ProfitRankCellView* mine = myRankCell.Get()) mine->SetItem(ProfitDataMgr::getInstance().GetMyRank());
}

// Adds one row per frame, in order of place and not of the reply, which spreads the cost of a long
// list. It ends at the first missing place: with 1, 2 and 4 in the store, two rows appear.
engine::Routine ProfitRankView::AddRows() {
    for (int place = 1;; ++place) {
        // Looked up afresh for each place and not used after the wait below, because a ranking
        // reply between frames may empty rankList and leave an older pointer dangling.
        const RankItem* item = ProfitDataMgr::getInstance().GetRankItem(place);
        if (!item) co_return;
        engine::GameObject* prefab = rankCell.Get();
        engine::Transform* parent = container.Get();
        if (!prefab || !parent) co_return;
        engine::GameObject* row = engine::Instantiate(prefab, parent, false);
        row->SetActive(true);
        row->transform()->SetLocalScale({1, 1, 1});
        if (auto* cell = row->GetComponent<ProfitRankCellView>()) cell->SetItem(*item);
        cellList.emplace_back(row);
        co_await engine::NextFrame{};
    }
}

void ProfitRankView::CloseClick() {
    ProfitClick();
    CloseView();
}

// ---- fragment gained ----

void ProfitGainView::InitView(ENUM_VIEWS id, const ViewParams& params) {
    UIBaseView::InitView(id);
    const std::optional<int> type = ParamInt(params, "type");
    // Without a type the two pictures stay as they are. Type 3 loads profit_fragment_3 and
    // fragment_title_3.
    if (!type) return;
    ProfitPicture(mineImg, "profit_fragment_" + std::to_string(*type));
    ProfitPicture(titleImg, "fragment_title_" + std::to_string(*type));
}

void ProfitGainView::BtnClick() {
    ProfitClick();
    if (WechatManager::IsWXAppInstalled())
        WechatManager::RequestShareInviteCode();
    else
        AskForWechat();
}

void ProfitGainView::CloseClick() {
    ProfitClick();
    CloseView();
}

void ProfitGainView::OnEnable() { OrvikAdManager::ShowNativeAd(); }
void ProfitGainView::OnDisable() { OrvikAdManager::HideNativeAd(); }

// ---- withdrawal ----

void ProfitWithdrawView::OnEnable() {
    ProfitText(valueText, Format("可提现余额（元）：{0}", ProfitDataMgr::getInstance().amount));
    ShowMarks();
    OrvikAdManager::ShowNativeAd();
}

void ProfitWithdrawView::OnDisable() { OrvikAdManager::HideNativeAd(); }

void ProfitWithdrawView::Update() {
    RedPacketData* data = RedPacketData::Instance.Get();
    if (engine::Button* b = withdrawBtn.Get()) b->interactable = !(data && data->RedeemBonusPending());
}

// The mark at index i stands for the redeem type i + 1, so redeemType 2 turns on amountMarks[1]
// and turns off the rest. The order of the marks must follow the enum's values.
void ProfitWithdrawView::ShowMarks() {
    for (size_t i = 0; i < amountMarks.size(); ++i)
        if (engine::GameObject* mark = amountMarks[i].Get())
            mark->SetActive(static_cast<int>(i) + 1 == static_cast<int>(redeemType));
}

void ProfitWithdrawView::MoneySelected(int i) {
    ProfitClick();
    // The number is checked before the cast, so one outside the enum's range leaves the earlier
    // choice and its mark in place.
    if (i < REDEEMBONUSTYPE_AMOUNT20 || i > REDEEMBONUSTYPE_AMOUNT100) return;
    redeemType = static_cast<RedeemBonusType>(i);
    ShowMarks();
}

void ProfitWithdrawView::RecordClick() {
    ProfitClick();
    OpenProfitView(ENUM_VIEWS::WITH_DRAWAL_RECORD);
}

void ProfitWithdrawView::WithdrawClick() {
    ProfitClick();
    RedPacketData* data = RedPacketData::Instance.Get();
    // Checked here as well as in Update, which sets the button once a frame and so can lag behind
    // a request just sent.
    if (!data || data->RedeemBonusPending()) return;
    if (RedPacketData::GetIsBindAccount()) {
        data->SendRedeemBonusRequest(redeemType);
        return;
    }
    // With no account bound, nothing is requested. The message's callback opens the RedGuide view,
    // and the player has to press withdraw again afterwards.
    ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_bind_tip"), LocalizeUtil::GetText("Text_bind_content"), 26,
                                 "", [] { OpenProfitView(ENUM_VIEWS::RedGuide); });
}

void ProfitWithdrawView::CloseClick() {
    ProfitClick();
    CloseView();
}
