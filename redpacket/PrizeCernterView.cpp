/*
 * Runs the prize centre's screen: a dial paid for with a rewarded ad, bubbles that give pieces,
 * and prizes redeemed from those pieces. A press sends a request through RedPacketData; the reply
 * refills PrizeCenterMgr, whose events come back to the handlers added in OnEnable. Those handlers
 * open the congratulation window and redraw the cells from the store. Flags for requests under way
 * and the lamp's running state keep dial and bubble actions from overlapping, with redeeming
 * guarded by its own flag. InitView must run before the cells can answer presses, since it wires
 * their actions.
 */
#include "redpacket/PrizeCernterView.h"

#include "activities/DialPhoneCell.h"
#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/BubblePrizeCell.h"
#include "redpacket/MyPrizeCell.h"
#include "redpacket/PrizeCenterMgr.h"

VEX_REGISTER_COMPONENT(PrizeCernterView);

namespace {

void PrizeViewShow(const engine::Ref<engine::GameObject>& go, bool visible) {
    if (engine::GameObject* o = go.Get()) o->SetActive(visible);
}

// An unset window counts as closed, so it cannot keep the screen locked.
bool PrizeViewShown(const engine::Ref<engine::GameObject>& go) {
    const engine::GameObject* o = go.Get();
    return o && o->activeSelf();
}

}  // namespace

// The table is read once, on first use. A failed read is logged and not tried again, so later
// lookups go to whatever was loaded.
const RedPacketIconData& PrizeCernterView::Icons() {
    static const RedPacketIconData table = [] {
        RedPacketIconData read;
        std::optional<std::string> text = engine::Resources::LoadText(IconTable);
        if (!text || !read.Load(*text)) engine::Log::Error(std::string("PrizeCernterView: ") + IconTable + " is missing or broken");
        return read;
    }();
    return table;
}

std::shared_ptr<const engine::Sprite> PrizeCernterView::GetIcon(int id) const { return Icons().GetIcon(id); }

// ---- showing ----

void PrizeCernterView::OnEnable() {
    PrizeCenterMgr& store = PrizeCenterMgr::getInstance();
    // The handlers hold a Ref and ask it on each call, so one that outlives the view does nothing.
    // The handles are kept because OnDisable needs them to remove exactly these handlers.
    engine::Ref<PrizeCernterView> self(this);
    bubbleHandle_ = store.OnRefreshBubbleAction.Add([self](int type, float count) {
        if (PrizeCernterView* v = self.Get()) v->BubbleCongratulation(type, count);
    });
    myPrizeHandle_ = store.OnRefreshMyPrizeAction.Add([self] {
        if (PrizeCernterView* v = self.Get()) v->UpdateMyPrize();
    });
    wheelHandle_ = store.OnRefreshPhoneWheelAction.Add([self](int prizeid, float count) {
        if (PrizeCernterView* v = self.Get()) v->PhoneWheelCallBack(prizeid, count);
    });
    redeemHandle_ = store.OnRefreshRedeemPieceAction.Add([self](int type) {
        if (PrizeCernterView* v = self.Get()) v->UpdateRedeemPiece(type);
    });
    // The collect data asked again after a lost reply: the cells show what the server did.
    dataBack_ = store.AddOnDataBack([self] {
        if (PrizeCernterView* v = self.Get()) v->RefreshNView();
    });
    OrvikAdManager::HideBannerAd(false);
    // The first showing stops here because InitView starts the bubble animation itself.
    if (!shownBefore_) {
        shownBefore_ = true;
        return;
    }
    // Shown again after a covering view: its routines were stopped with it.
    if (_lamp.Running()) FinishLampRun();
    // The bubble whose pool is still in _bubblePoolId is left out: it waits for
    // CongratulateGetButtonPrssed to bring it back, and animating it now would show it too early.
    for (const auto& ref : _BubblePCellList)
        if (BubblePrizeCell* cell = ref.Get(); cell && !(_bubblePoolId != 0 && cell->GetPoodId() == _bubblePoolId))
            cell->ShowBubbleAnimation();
}

// Takes off all five handlers. If one stayed, the next OnEnable would add a second and a single
// reply would be handled twice.
void PrizeCernterView::OnDisable() {
    PrizeCenterMgr& store = PrizeCenterMgr::getInstance();
    store.OnRefreshBubbleAction.Remove(bubbleHandle_);
    store.OnRefreshMyPrizeAction.Remove(myPrizeHandle_);
    store.OnRefreshPhoneWheelAction.Remove(wheelHandle_);
    store.OnRefreshRedeemPieceAction.Remove(redeemHandle_);
    store.RemoveOnDataBack(dataBack_);
    OrvikAdManager::ShowBannerAd();
}

void PrizeCernterView::InitView(ENUM_VIEWS id) {
    UIBaseView::InitView(id);
    // Hiding the windows also unlocks the content, as ShowWindow works out the lock on each call.
    for (const auto& window : {_CongratulateWind, _CloseWindow, _rulesWindow, _enoughWindow}) ShowWindow(window, false);
    for (const auto& ref : _BubblePCellList)
        if (BubblePrizeCell* cell = ref.Get()) {
            engine::Ref<PrizeCernterView> self(this);
            // The cell asks at the moment of collecting, so it sees the view's present state and
            // not the state at set-up.
            cell->_canCollect = [self] { return self && !self->IsBusy(); };
        }
    for (const auto& ref : _MyPCellList)
        if (MyPrizeCell* cell = ref.Get()) {
            engine::Ref<PrizeCernterView> self(this);
            cell->SetRedeemAction([self](int type) {
                if (PrizeCernterView* v = self.Get()) v->SendRedeem(type);
            });
        }
    // The actions are wired first, then the lamp is placed, the cells are filled, and the bubbles
    // start moving last, with their icons set.
    InitDial();
    RefreshNView();
    ShowBubbleAnim();
}

void PrizeCernterView::InitDial() { LightCell(_lamp._curSelectIndex); }

// Goes over the whole dial so that the cell lit before goes out. An index outside the list leaves
// every cell dark.
void PrizeCernterView::LightCell(int index) {
    for (size_t i = 0; i < _dpCellList.size(); ++i)
        if (DialPhoneCell* cell = _dpCellList[i].Get()) cell->SetSelectStatue(static_cast<int>(i) == index);
}

// Redraws cells from the store only; windows, lamp and bubble animation are left alone, so a data
// reply may call it at any time.
void PrizeCernterView::RefreshNView() {
    UpdateDialView();
    UpdateMyPrize();
    UpdateBubble();
}

// A dial cell's prize id is used as the icon id with no offset, unlike the prize and bubble cells.
// An id the store does not know gives an empty description.
void PrizeCernterView::UpdateDialView() {
    const PrizeCenterMgr& store = PrizeCenterMgr::getInstance();
    for (const auto& ref : _dpCellList)
        if (DialPhoneCell* cell = ref.Get())
            cell->UpdateCell(GetIcon(cell->GetPrizeId()), store.GetPrizeTypeItem(cell->GetPrizeId()).descr);
}

void PrizeCernterView::UpdateMyPrize() {
    const PrizeCenterMgr& store = PrizeCenterMgr::getInstance();
    size_t i = 0;
    // Prize types fill the cells in the order of the reply. Types beyond the last cell are
    // dropped, and cells beyond the last type keep what they showed.
    for (const PrizeTypeData& type : store.GetPrizeTypeList()) {
        if (i >= _MyPCellList.size()) break;
        // The index moves on even for an unset cell, so that cell uses up its type instead of
        // shifting the others.
        MyPrizeCell* cell = _MyPCellList[i++].Get();
        if (!cell) continue;
        cell->UpdateProgress(store.GetPrizeTypeCount(type.typeId), type.mergeRequired);
        // The offset picks the prize's picture: type 3 shows icon 1003.
        cell->UpdateInfo(type.typeId, GetIcon(type.typeId + PrizeCenterConst::PriceIdOff), type.mergeDescr);
        engine::Ref<PrizeCernterView> self(this);
        cell->SetIconAction([self](int t) {
            if (PrizeCernterView* v = self.Get()) v->OpenNotEnoughtWindow(t);
        });
    }
}

void PrizeCernterView::UpdateBubble() {
    const std::vector<PiecePoolData>& pools = PrizeCenterMgr::getInstance().GetPiecePoolList();
    engine::Ref<PrizeCernterView> self(this);
    for (size_t i = 0; i < pools.size() && i < _BubblePCellList.size(); ++i) {
        const PiecePoolData& pool = pools[i];
        BubblePrizeCell* cell = _BubblePCellList[i].Get();
        // A pool with nothing left is passed over and its cell is not touched; the next pool still
        // goes to the next cell.
        if (!cell || pool.count < 1) continue;
        // A pool of piece type 5 shows icon 2005, while type 100 shows icon 100 without the
        // offset.
        const int icon = pool.typeId == PrizeCenterConst::DefaultPiceId ? PrizeCenterConst::DefaultPiceId
                                                                         : pool.typeId + PrizeCenterConst::BubbleIdOff;
        cell->InitCell(pool.poolId, GetIcon(icon), [self](int poolid) {
            if (PrizeCernterView* v = self.Get()) v->SendGetBubblePrize(poolid);
        });
    }
}

void PrizeCernterView::ShowBubbleAnim() {
    for (const auto& ref : _BubblePCellList)
        if (BubblePrizeCell* cell = ref.Get()) cell->ShowBubbleAnimation();
}

// The screen under an open window takes no press.
void PrizeCernterView::ShowWindow(const engine::Ref<engine::GameObject>& window, bool visible) {
    PrizeViewShow(window, visible);
    // All four windows are asked, not just the one changed, so closing one while another is open
    // keeps the content locked.
    const bool open = PrizeViewShown(_CongratulateWind) || PrizeViewShown(_CloseWindow) || PrizeViewShown(_rulesWindow) ||
                      PrizeViewShown(_enoughWindow);
    if (engine::Transform* content = transform()->Find("Content"))
        if (engine::CanvasGroup* group = content->gameObject()->GetComponent<engine::CanvasGroup>()) group->interactable = !open;
}

// Covers the lamp run and the wheel and pool requests. A redeem request is not part of it;
// SendRedeem has its own flag.
bool PrizeCernterView::IsBusy() const { return _lamp.Running() || wheelOut_ || poolOut_; }

// ---- the dial ----

void PrizeCernterView::DialPhoneCallBack() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (IsBusy()) return;
    // The flag is shared by all copies of the listener, so however often it is called, one ad pays
    // for one spin.
    auto spent = std::make_shared<bool>(false);
    engine::Ref<PrizeCernterView> self(this);
    OrvikAdManager::SetAdsFinishedListener([self, spent] {
        if (*spent) return;
        *spent = true;
        if (PrizeCernterView* v = self.Get()) v->OnRewardedAdComplete();
    });
    OrvikAdManager::ShowRewardedAd(SpinVideoKey, true);
}

void PrizeCernterView::OnRewardedAdComplete() {
    m_isRewared = true;
    RunDial();
}

void PrizeCernterView::RunDial() {
    // Checked again because the state may have changed while the ad was playing.
    if (!m_isRewared || IsBusy()) return;
    RedPacketData* client = RedPacketData::Instance.Get();
    if (!client) return;
    // The reward is used up only once the client is known to exist; without a client it stays
    // earned. Each further spin needs another finished ad.
    m_isRewared = false;
    engine::Ref<PrizeCernterView> self(this);
    // The flag holds the send call's own answer, and the callback clears it, which lets IsBusy
    // turn false again.
    wheelOut_ = client->SendRotateCollectWheelRequest([self] {
        if (PrizeCernterView* v = self.Get()) v->wheelOut_ = false;
    });
}

void PrizeCernterView::PhoneWheelCallBack(int prizeid, float count) {
    _wheelPrizeId = prizeid;
    _wheelCount = count;
    std::vector<int> ids;
    // An unset cell adds 0 rather than being left out, so that positions in ids match positions in
    // _dpCellList and the target lights the right cell.
    for (const auto& ref : _dpCellList) ids.push_back(ref ? ref->GetPrizeId() : 0);
    const int target = DialLampRun::TargetCell(ids, prizeid, engine::Random::value());
    // Runs never overlap: one still going ends on its own target first.
    if (_lamp.Running()) FinishLampRun();
    StartLampRun(target);
}

void PrizeCernterView::StartLampRun(int target) {
    _lamp.Start(target, engine::Random::Range(4, 8));
    engine::Ref<PrizeCernterView> self(this);
    // The first callback moves the light at each step of the run, the second closes the run
    // through FinishLampRun.
    StartCoroutine("DialRun", PlayDialLampRun(
                                  _lamp,
                                  [self](int lit) {
                                      if (PrizeCernterView* v = self.Get()) v->LightCell(lit);
                                  },
                                  [self] {
                                      if (PrizeCernterView* v = self.Get()) v->FinishLampRun();
                                  }));
}

// Reached at the end of a run, on showing the view again, and when a new wheel reply finds a run
// going. All end alike: lamp settled, routine stopped, prize shown.
void PrizeCernterView::FinishLampRun() {
    _lamp.FinishNow();
    StopCoroutine("DialRun");
    LightCell(_lamp._curSelectIndex);
    const PrizeTypeData prize = PrizeCenterMgr::getInstance().GetPrizeTypeItem(_wheelPrizeId);
    // A prize described as "Piece" with a count of 2.5 reads "Piece*2.5".
    ShowCongratulation(Filling::Wheel, GetIcon(_wheelPrizeId), prize.descr + "*" + Format("{0}", _wheelCount));
    // The wheel reply has already changed the piece counts in the store but raised no event for
    // the prize cells, so they are redrawn here, after the lamp has stopped.
    RefreshNView();
}

// ---- bubbles ----

void PrizeCernterView::SendGetBubblePrize(int poolid) {
    if (IsBusy()) return;
    RedPacketData* client = RedPacketData::Instance.Get();
    if (!client) return;
    // Remembered before sending, because the reply event brings only a piece type and count. The
    // id later tells which bubble to fade out and which to bring back.
    _bubblePoolId = poolid;
    engine::Ref<PrizeCernterView> self(this);
    poolOut_ = client->SendGetPieceFromPoolRequest(poolid, [self] {
        if (PrizeCernterView* v = self.Get()) v->poolOut_ = false;
    });
}

// Finds the first cell carrying the pool id, or null when none does; callers then leave out the
// bubble's animation.
BubblePrizeCell* PrizeCernterView::BubbleOfPool(int poolid) const {
    for (const auto& ref : _BubblePCellList)
        if (BubblePrizeCell* cell = ref.Get(); cell && cell->GetPoodId() == poolid) return cell;
    return nullptr;
}

void PrizeCernterView::BubbleCongratulation(int type, float count) {
    const PrizeTypeData piece = PrizeCenterMgr::getInstance().GetPrizeTypeItem(type);
    ShowCongratulation(Filling::Bubble, GetIcon(type), piece.descr + " * " + Format("{0}", count));
    // The bubble fades out behind the open window and keeps its pool id, by which the get button
    // finds it again.
    if (BubblePrizeCell* cell = BubbleOfPool(_bubblePoolId)) cell->OnFadeOut(2.0f);
}

void PrizeCernterView::CongratulateGetButtonPrssed() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    ShowWindow(_CongratulateWind, false);
    BubblePrizeCell* cell = BubbleOfPool(_bubblePoolId);
    if (!cell) return;
    // The pool list may have been refilled by the reply that gave the reward, so the icon is
    // worked out anew from the store before the bubble fades back in.
    const PiecePoolData pool = PrizeCenterMgr::getInstance().GetPiecePoolItem(_bubblePoolId);
    const int icon = pool.typeId == PrizeCenterConst::DefaultPiceId ? PrizeCenterConst::DefaultPiceId
                                                                     : pool.typeId + PrizeCenterConst::BubbleIdOff;
    cell->UpdateIcon(GetIcon(icon));
    cell->OnFadeIn(2.0f);
    // Zero means no bubble is waiting, so OnEnable animates this one again with the others.
    _bubblePoolId = 0;
}

// ---- prizes ----

void PrizeCernterView::SendRedeem(int typeid_) {
    // A second press is ignored while a redeem request is out, so one tap too many does not send
    // it twice.
    if (redeemOut_) return;
    RedPacketData* client = RedPacketData::Instance.Get();
    if (!client) return;
    engine::Ref<PrizeCernterView> self(this);
    redeemOut_ = client->SendRedeemPiecePrizeRequest(typeid_, [self] {
        if (PrizeCernterView* v = self.Get()) v->redeemOut_ = false;
    });
}

// Redeeming the coin chest (type 10) credits nothing on the client, so it shows no coin pop-up.
void PrizeCernterView::UpdateRedeemPiece(int type) {
    // The reply has already stored the pieces left, so the progress behind the window is brought
    // up to date first.
    UpdateMyPrize();
    const PrizeTypeData prize = PrizeCenterMgr::getInstance().GetPrizeTypeItem(type);
    // The redeemed prize uses the same offset as its cell: type 10 shows icon 1010.
    ShowCongratulation(Filling::Redeemed, GetIcon(type + PrizeCenterConst::PriceIdOff), prize.mergeDescr);
}

void PrizeCernterView::OpenNotEnoughtWindow(int type) {
    // A type missing from the store gives an empty record, and the text then names 0 pieces and no
    // prize.
    const PrizeTypeData prize = PrizeCenterMgr::getInstance().GetPrizeTypeItem(type);
    ShowWindow(_enoughWindow, true);
    if (engine::Image* icon = _enoughIcon.Get()) icon->sprite = GetIcon(type + PrizeCenterConst::PriceIdOff);
    if (engine::Text* text = _enoughText.Get())
        text->SetText(LocalizeUtil::GetText("redpack1037", std::vector<std::string>{std::to_string(prize.mergeRequired), prize.mergeDescr}));
}

void PrizeCernterView::ShowCongratulation(Filling filling, std::shared_ptr<const engine::Sprite> icon, const std::string& text) {
    ShowWindow(_CongratulateWind, true);
    if (engine::Image* image = _conImgIcon.Get()) image->sprite = std::move(icon);
    if (engine::Text* label = _conTxtReward.Get()) label->SetText(text);
    // Exactly one button is shown. A bubble's reward has its own because
    // CongratulateGetButtonPrssed also brings the bubble back, while CloseCongratulation only
    // hides the window.
    PrizeViewShow(btnComfirm, filling != Filling::Bubble);
    PrizeViewShow(btnGet, filling == Filling::Bubble);
}

void PrizeCernterView::CloseCongratulation() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    ShowWindow(_CongratulateWind, false);
}

void PrizeCernterView::CloseNotEnough() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    ShowWindow(_enoughWindow, false);
}

// ---- rules ----

void PrizeCernterView::OpenRules() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    ShowWindow(_rulesWindow, true);
    const PrizeCenterMgr& store = PrizeCenterMgr::getInstance();
    if (engine::RectTransform* rect = rulesRect.Get())
        if (engine::Text* text = rect->gameObject()->GetComponent<engine::Text>())
            text->SetText(LocalizeUtil::GetText("redpack1015", std::vector<std::string>{store.GetBeginTime(), store.GetEndTime(),
                                                                                       engine::Settings::GetString("device.productName", "Vexmarrow")}));
    // Started after the text is set, since the routine measures the height that text takes.
    StartCoroutine("RulesHeight", RulesHeightRoutine());
}

engine::Routine PrizeCernterView::RulesHeightRoutine() {
    co_await engine::WaitSeconds{0.1f};
    // Both references are fetched after the wait, so they are checked as they stand then. Rules
    // 480 high make the content 500 high; its width is kept.
    engine::RectTransform* content = _contentRect.Get();
    engine::RectTransform* rules = rulesRect.Get();
    if (!content || !rules) co_return;
    content->SetSizeDelta({content->sizeDelta().x, rules->rect().height + 20.0f});
}

void PrizeCernterView::CloseRules() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    ShowWindow(_rulesWindow, false);
}

// ---- closing ----

void PrizeCernterView::CloseView() {
    // The first close only opens the reminder window; the next call finds the key set and really
    // closes. The key is in PlayerPrefs, so later runs close at once.
    if (engine::PlayerPrefs::GetInt(FirstCloseKey, 0) != 0) {
        ShowWindow(_CloseWindow, false);
        // Lamp and rules routines are stopped before the base class closes the view.
        StopAllCoroutines();
        UIBaseView::CloseView();
        return;
    }
    SoundSFX::Play(SFXIndex::ButtonClick);
    ShowWindow(_CloseWindow, true);
    if (engine::Image* icon = _closeImgIcon.Get()) icon->sprite = GetIcon(1);
    if (engine::Text* text = _closeTxtReward.Get())
        text->SetText(LocalizeUtil::GetText("redpack1033", PrizeCenterMgr::getInstance().GetPrizeTypeItem(1).descr));
    // Set as soon as the reminder is shown and saved at once, so it counts as seen even if the app
    // ends before the second press.
    engine::PlayerPrefs::SetInt(FirstCloseKey, 1);
    engine::PlayerPrefs::Save();
}
