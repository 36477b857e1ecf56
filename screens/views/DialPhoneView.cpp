/*
 * Draws the phone dial from the data store and turns presses into requests. InitView() must run
 * first, since it subscribes to the store's events, through which refreshes and wheel results
 * arrive. A spin goes from the press to a video, then RunDial() sends the request,
 * PhoneWheelCallBack() starts the lamp and FinishLampRun() shows the prize and redraws everything.
 * The flags signOut_ and wheelOut_ and the running state of _lamp hold back further presses
 * meanwhile.
 */
#include "screens/views/DialPhoneView.h"

#include <cmath>

#include "activities/DialPhoneCell.h"
#include "activities/PhoneDataMgr.h"
#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SoundSFX.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "screens/views/DialPSignCell.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(DialPhoneView);

namespace {

// A window that is not set counts as closed, so it cannot lock the screen in ShowWindow().
bool DialPhoneShown(const engine::Ref<engine::GameObject>& go) {
    const engine::GameObject* o = go.Get();
    return o && o->activeSelf();
}

// Both sides are cast because integer division would give 0 for every count below the maximum and
// the bar would stay empty.
float DialPhoneFill(int count) {
    return static_cast<float>(count) / static_cast<float>(DialPhoneConfig::MaxPriceCount);
}

}  // namespace

std::string DialPhoneView::GetDes(int confing, const std::string& str) { return PhoneDialPrizeText(confing, str); }

// The three phone prize ids share one picture, while the red prizes have one each. An id without a
// case gets the diamond, so a prize always maps to some picture field.
std::shared_ptr<const engine::Sprite> DialPhoneView::GetPrizeSprite(int prizeid) const {
    switch (prizeid) {
        case DialPhoneConfig::PhoneWheelPhoneId:
            return _imgPhone;
        case DialPhoneConfig::PhoneWheelPhonePrizeIdOne:
        case DialPhoneConfig::PhoneWheelPhonePrizeIdSecond:
        case DialPhoneConfig::PhoneWheelPhonePrizeIdThree:
            return _imgPrice;
        case DialPhoneConfig::PhoneWheelRedPrizeIdOne:
            return _imgGold;
        case DialPhoneConfig::PhoneWheelRedPrizeIdSecon:
            return _imgBox;
        case DialPhoneConfig::PhoneWheelRedPrizeIdThree:
            return _imgBuff;
        default:
            return _imgDiamond;
    }
}

// ---- showing ----

void DialPhoneView::OnEnable() {
    const float w = static_cast<float>(engine::Device::ScreenWidth());
    const float h = static_cast<float>(engine::Device::ScreenHeight());
    // Only screens taller than 2:1 get full size: 1080 x 2400 has a ratio of 2.22 and uses 1.0,
    // while 1080 x 1920 has 1.78 and uses 0.9. Exactly 2:1 also gives 0.9, and so does a zero
    // width, which is tested first to avoid the division.
    const float scale = w > 0 && h / w > 2.0f ? 1.0f : 0.9f;
    if (engine::Transform* t = background.Get()) t->SetLocalScale({scale, scale, scale});
    // The first enable only sets the flag. A run cut short by hiding can be found only from the
    // second enable on.
    if (!shownBefore_) {
        shownBefore_ = true;
        return;
    }
    // Shown again after a covering view: the lamp's routine stopped with it.
    if (_lamp.Running()) FinishLampRun();
}

// Covers a view destroyed without CloseView(), whose handlers would otherwise stay registered in
// the store.
void DialPhoneView::OnDestroy() { Unsubscribe(); }

void DialPhoneView::InitView() {
    // Reset before InitDial(), which lights the cell that this state names.
    _lamp = DialLampRun{};
    for (const auto& window : {_TipWindow, _CongratulateWind}) ShowWindow(window, false);
    InitDial();
    RefreshNView();
    if (engine::GameObject* marquee = _scrollObject.Get()) marquee->SetActive(false);
    // Removing the old handlers first lets InitView() run again on the same view. Otherwise each
    // event would be handled twice, and the overwritten handles could no longer be removed.
    Unsubscribe();
    GetPhoneDataMgr& store = GetPhoneDataMgr::getInstance();
    engine::Ref<DialPhoneView> self(this);
    phoneHandle_ = store.OnRefreshPhoneAction.Add([self] {
        if (DialPhoneView* v = self.Get()) v->RefreshNView();
    });
    // The handlers capture a Ref instead of the raw pointer and look the view up on each event,
    // doing nothing when it is gone.
    wheelHandle_ = store.OnRefreshPhoneWheelAction.Add([self](int prizeid) {
        if (DialPhoneView* v = self.Get()) v->PhoneWheelCallBack(prizeid);
    });
    countHandle_ = store.OnRefreshPWheelCountAction.Add([self] {
        if (DialPhoneView* v = self.Get()) v->UpdateDialCount();
    });
}

void DialPhoneView::Unsubscribe() {
    GetPhoneDataMgr& store = GetPhoneDataMgr::getInstance();
    store.OnRefreshPhoneAction.Remove(phoneHandle_);
    store.OnRefreshPhoneWheelAction.Remove(wheelHandle_);
    store.OnRefreshPWheelCountAction.Remove(countHandle_);
    // Resetting the handles makes a second call harmless, as when OnDestroy() follows CloseView().
    // InitView() also gets here with handles that were never assigned.
    phoneHandle_ = wheelHandle_ = countHandle_ = {};
}

void DialPhoneView::CloseView() {
    // From here on the view hears nothing from the store until InitView() subscribes it again.
    Unsubscribe();
    StopAllCoroutines();
}

void DialPhoneView::BtnCloseClick() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    CloseView();
    // Nothing else removes a view without an id: the close button does.
    if (ViewContoller* layer = ViewContoller::_instance.Get())
        layer->CloseView(gameObject());
    else
        engine::Object::Destroy(gameObject());
}

void DialPhoneView::InitDial() { LightCell(_lamp._curSelectIndex); }

void DialPhoneView::LightCell(int index) {
    // Every cell is set, not just the old and the new one, so no earlier light can remain. An
    // index outside the list turns them all off.
    for (size_t i = 0; i < _dpCellList.size(); ++i)
        if (DialPhoneCell* cell = _dpCellList[i].Get()) cell->SetSelectStatue(static_cast<int>(i) == index);
}

// ---- laying out ----

void DialPhoneView::RefreshNView() {
    UpdateTopView();
    UpdateSignView();
    UpdateDialView();
    UpdateRedView();
}

void DialPhoneView::UpdateTopView() {
    const PhoneDialData& d = GetPhoneDataMgr::getInstance().GetPhoneDialData();
    if (engine::Text* text = _txtTopReward.Get()) text->SetText(Format("{0}/{1}", d.phonePieceCount, DialPhoneConfig::MaxPriceCount));
    if (engine::Image* bar = _imageTopProgress.Get()) bar->SetFillAmount(DialPhoneFill(d.phonePieceCount));
}

void DialPhoneView::UpdateSignView() {
    const PhoneDialData& d = GetPhoneDataMgr::getInstance().GetPhoneDialData();
    // Stops at the shorter list, so cells without a data entry keep what they showed. With
    // signedDays at 3, indexes 0 to 2 get the check mark.
    for (size_t i = 0; i < _signCellList.size() && i < d.dailypieceList.size(); ++i)
        if (DialPSignCell* cell = _signCellList[i].Get())
            cell->UpdateCell(static_cast<int>(i), d.dailypieceList[i], static_cast<int>(i) < d.signedDays);
    // More than a picture: DialPhoneSignCallBack() refuses the press while this object is active.
    // The limit of 6 means that all seven days are signed.
    if (engine::Image* disabled = _buttonSignDisable.Get()) disabled->gameObject()->SetActive(d.isTodaySigned || d.signedDays > 6);
}

void DialPhoneView::UpdateDialView() {
    UpdateDialCount();
    // Each cell knows its own prize id; the view supplies the matching picture.
    for (const auto& ref : _dpCellList)
        if (DialPhoneCell* cell = ref.Get()) cell->UpdateCell(GetPrizeSprite(cell->GetPrizeId()));
}

void DialPhoneView::UpdateDialCount() {
    if (engine::Text* text = _txtDialCount.Get())
        text->SetText(LocalizeUtil::GetText("redpack1013", std::to_string(GetPhoneDataMgr::getInstance().GetPhoneDialData().usableCount)));
}

void DialPhoneView::UpdateRedView() {
    const PhoneDialData& d = GetPhoneDataMgr::getInstance().GetPhoneDialData();
    if (engine::Text* text = _txtRedProgress.Get())
        text->SetText(std::to_string(d.redPacketPieceCount) + "/" + std::to_string(DialPhoneConfig::MaxPriceCount));
    if (engine::Image* bar = _imageRedProgress.Get()) bar->SetFillAmount(DialPhoneFill(d.redPacketPieceCount));
}

// ---- windows ----

// The screen under an open window takes no press.
void DialPhoneView::ShowWindow(const engine::Ref<engine::GameObject>& window, bool visible) {
    if (engine::GameObject* o = window.Get()) o->SetActive(visible);
    // Read after the change above, and from both windows, so closing one while the other is still
    // open keeps the screen locked.
    const bool open = DialPhoneShown(_TipWindow) || DialPhoneShown(_CongratulateWind);
    if (engine::Transform* content = background.Get())
        if (engine::CanvasGroup* group = content->gameObject()->GetComponent<engine::CanvasGroup>()) group->interactable = !open;
}

void DialPhoneView::ShowTip(const std::string& text) {
    ShowWindow(_TipWindow, true);
    if (engine::Text* label = _txtTip.Get()) label->SetText(text);
}

void DialPhoneView::CloseTip() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    ShowWindow(_TipWindow, false);
}

void DialPhoneView::CloseCongratulation() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    ShowWindow(_CongratulateWind, false);
}

void DialPhoneView::addressCallBack() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    ShowTip(LocalizeUtil::GetText("redpack1016"));
}

void DialPhoneView::ChangePhoneCallBack() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    ShowTip(LocalizeUtil::GetText("redpack1016"));
}

void DialPhoneView::redChangeCallBack() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    ShowTip(LocalizeUtil::GetText("dialphone_des_3"));
}

// ---- the sign-in ----

void DialPhoneView::DialPhoneSignCallBack() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (signOut_) return;
    // The state set by UpdateSignView() decides here, so the sign view must be redrawn after a
    // sign-in for this check to hold.
    if (const engine::Image* disabled = _buttonSignDisable.Get(); disabled && disabled->gameObject()->activeSelf()) return;
    RedPacketData* client = RedPacketData::Instance.Get();
    if (!client) return;
    engine::Ref<DialPhoneView> self(this);
    // The return value becomes the flag and the callback clears it. This relies on the callback
    // running after the call has returned, or the assignment would overwrite the cleared flag.
    signOut_ = client->SendPhoneSignRequest([self] {
        if (DialPhoneView* v = self.Get()) v->signOut_ = false;
    });
}

// ---- the dial ----

void DialPhoneView::DialPhoneCallBack() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (wheelOut_ || _lamp.Running()) return;
    // Checked before the video, so nobody watches one without a spin to use.
    if (GetPhoneDataMgr::getInstance().GetPhoneDialData().usableCount <= 0) {
        ShowTip(LocalizeUtil::GetText("redpack1013", "0") + " " + LocalizeUtil::GetText("redpack1007"));
        return;
    }
    // Shared through a pointer because copies of the listener must see the same flag. A second
    // finished report for one press then does nothing and cannot earn another spin.
    auto spent = std::make_shared<bool>(false);
    engine::Ref<DialPhoneView> self(this);
    // Set before the video is shown, so its completion finds the listener in place.
    OrvikAdManager::SetAdsFinishedListener([self, spent] {
        if (*spent) return;
        *spent = true;
        if (DialPhoneView* v = self.Get()) v->OnRewardedAdComplete();
    });
    OrvikAdManager::ShowRewardedAd(SpinVideoKey, true);
}

void DialPhoneView::OnRewardedAdComplete() {
    // Remembered in a field because RunDial() may return early; the reward then stays until a
    // later call passes its checks.
    m_isRewared = true;
    RunDial();
}

void DialPhoneView::RunDial() {
    if (!m_isRewared || wheelOut_ || _lamp.Running()) return;
    RedPacketData* client = RedPacketData::Instance.Get();
    if (!client) return;
    // Cleared only after all checks have passed, so one completed video pays for one request.
    m_isRewared = false;
    engine::Ref<DialPhoneView> self(this);
    // Same contract as the sign request: the returned value is stored first and the callback
    // clears it later.
    wheelOut_ = client->SendPhoneWheelRequest([self] {
        if (DialPhoneView* v = self.Get()) v->wheelOut_ = false;
    });
}

void DialPhoneView::PhoneWheelCallBack(int prizeid) {
    if (_lamp.Running()) {
        engine::Log::Info("DialPhoneView: wheel result " + std::to_string(prizeid) + " during a lamp run is ignored");
        return;
    }
    // Kept for FinishLampRun(), which needs the prize after the lamp has stopped.
    _wheelPrizeId = prizeid;
    // The last cell of the prize; a prize on no cell stops where the lamp is.
    int target = _lamp._curSelectIndex;
    // The loop does not stop at the first match: a prize on cells 1 and 6 gives target 6.
    for (size_t i = 0; i < _dpCellList.size(); ++i)
        if (_dpCellList[i] && _dpCellList[i]->GetPrizeId() == prizeid) target = static_cast<int>(i);
    // The target must be in _lamp before the routine below is started with it.
    _lamp.Start(target, engine::Random::Range(4, 8));
    engine::Ref<DialPhoneView> self(this);
    StartCoroutine("DialRun", PlayDialLampRun(
                                  _lamp,
                                  [self](int lit) {
                                      if (DialPhoneView* v = self.Get()) v->LightCell(lit);
                                  },
                                  [self] {
                                      if (DialPhoneView* v = self.Get()) v->FinishLampRun();
                                  }));
    // Only the spin count is redrawn now; the complete refresh follows in FinishLampRun().
    UpdateDialCount();
}

// Reached from the routine's end callback, or from OnEnable() when hiding the view interrupted the
// run.
void DialPhoneView::FinishLampRun() {
    // Comes first because LightCell() below reads the index that this call moves to the target.
    _lamp.FinishNow();
    // The name must match the one given to StartCoroutine() in PhoneWheelCallBack().
    StopCoroutine("DialRun");
    LightCell(_lamp._curSelectIndex);
    ShowWindow(_CongratulateWind, true);
    if (engine::Image* icon = _conImgIcon.Get()) icon->sprite = GetPrizeSprite(_wheelPrizeId);
    if (engine::Text* text = _conTxtReward.Get())
        text->SetText(GetDes(_wheelPrizeId, GetPhoneDataMgr::getInstance().GetPhoneWheelData(_wheelPrizeId).descr));
    RefreshNView();
}

int DialPhoneView::CalculateLengthOfText(const std::string& message, const engine::Text& tex) {
    // Measure() takes bold and italic as separate flags, so BoldAndItalic has to set both.
    const bool bold = tex.fontStyle == engine::FontStyle::Bold || tex.fontStyle == engine::FontStyle::BoldAndItalic;
    const bool italic = tex.fontStyle == engine::FontStyle::Italic || tex.fontStyle == engine::FontStyle::BoldAndItalic;
    // Rounds to the nearest whole number instead of cutting off: 120.6 gives 121.
    return static_cast<int>(std::lround(engine::Fonts::Measure(message, static_cast<float>(tex.fontSize), bold, tex.font, italic)));
}
