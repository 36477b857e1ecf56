/*
 * Carries one spin from the tap to the paid-out reward. WheelCallBack decides whether to refuse,
 * ask for a video or go ahead; StartSpin takes the lock and sends the request; WheelUpdate
 * receives the prize and passes its sector to RunDial, whose end opens the window that leads to
 * WindowCallBack. Two flags share the work: _bIsWheel spans the whole spin, while isRotate is
 * false just during the turn. The window, ad and tween callbacks hold a Ref to the view and test
 * it first, since the view may be gone by then.
 */
#include "screens/views/RedpackDialView.h"

#include <cmath>

#include "activities/ScoreCenterManager.h"
#include "activities/WheelData.h"
#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "monetization/FunctionLimitData.h"
#include "monetization/OrvikAdManager.h"
#include "screens/views/CommonWindowManager.h"
#include "screens/views/DrawMainManager.h"
#include "screens/views/WheelRuleTipManager.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(RedpackDialView);

namespace {

void DialText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

// Without a RedPacketData the balance reads as 0, so the labels can still be filled.
int DialBalance() {
    RedPacketData* data = RedPacketData::Instance.Get();
    return data ? data->score : 0;
}

}  // namespace

void RedpackDialView::Awake() {
    Instance = this;
    DialText(rule, LocalizeUtil::GetText("description_13"));
    DialText(title, LocalizeUtil::GetText("description_12"));
    rotateAngle = 0;
    if (engine::Transform* piece = imgPiece.Get()) _last = static_cast<int>(piece->localEulerAngles().x);
    // True means the dial is at rest: while it is false RunDial starts no second turn and
    // BtnCloseCallback does not close.
    isRotate = true;
    InitView();
}

void RedpackDialView::OnDestroy() {
    // Cleared only while it still points here, so another dial that has taken Instance over keeps
    // it.
    if (Instance.Get() == this) Instance = nullptr;
}

void RedpackDialView::OnEnable() { UpdateText(); }

void RedpackDialView::OnDisable() {
    SoundSFX::Play(SFXIndex::Quit);
    if (DrawMainManager* main = DrawMainManager::Instance.Get()) main->UpdateView();
}

void RedpackDialView::InitView() {
    const auto& prizes = WheelData::GetWheelData();
    // Label k takes the prize stored under key k; a label with no such key keeps its present text.
    for (size_t k = 0; k < TextRewards.size(); ++k)
        if (auto it = prizes.find(static_cast<int>(k)); it != prizes.end()) DialText(TextRewards[k], it->second.descr);
    UpdateText();
    DialText(_TextBtn, LocalizeUtil::GetText("wheel_label_3"));
    ShowBlocker(false);
}

void RedpackDialView::UpdateText() {
    DialText(_TextRotateCount, LocalizeUtil::GetText("wheel_label_1", Format("<color=#FFE86A>{0}</color>",
                                                                             WheelData::GetWheelRotateCount())));
    DialText(_TextCurScore, LocalizeUtil::GetText("wheel_label_2", Format("{0}", DialBalance())));
}

void RedpackDialView::WheelCallBack() {
    // Tested before the click sound, so a tap during a spin is silent and sends nothing.
    if (_bIsWheel) return;
    SoundSFX::Play(SFXIndex::ButtonClick);
    const int limit = FunctionLimitData::RedpackDialMaxTimes;
    const int today = WheelData::GetWheelRotateCount();
    // A limit of 0 or less means no limit. With a limit of 10, a count of 9 still passes and 10 is
    // refused; coming before the video test, it also keeps a video from being asked for when no
    // spin is left.
    if (limit > 0 && today >= limit) {
        if (CommonWindowManager* host = CommonWindowManager::Instance.Get())
            host->OpenWindow(WindowEnums::SimpleTip, LocalizeUtil::GetText("Text_option_title"),
                             LocalizeUtil::GetText("wheel_label_12"), LocalizeUtil::GetText("wheel_label_11"));
        return;
    }
    // Counts of 4, 8 and 12 lead to the video and 5 to 7 spin directly; the test for more than 0
    // lets the day's first spin through, as 0 % 4 is also 0.
    if (today > 0 && today % kSpinsPerVideo == 0) {
        OpenAdTipWindow();
        return;
    }
    StartSpin(true);
}

void RedpackDialView::StartSpin(bool withLoading) {
    _bIsWheel = true;
    ShowBlocker(true);
    CancelInvoke("WheelError");
    // Set before the request goes out, so the refused path below can cancel it through WheelError.
    Invoke("WheelError", kWheelErrorSeconds, [this] { WheelError(); });
    ViewContoller* layer = ViewContoller::_instance.Get();
    if (withLoading && layer) layer->ShowLoading();
    if (!WheelData::SendWheelRequest()) {
        // Held back by the gate: no reply will come.
        if (withLoading && layer) layer->StopLoading();
        WheelError();
    }
}

// The lock is not taken here: it stays free through the tip and the video until StartSpin. With no
// window host the tap ends here without a spin.
void RedpackDialView::OpenAdTipWindow() {
    CommonWindowManager* host = CommonWindowManager::Instance.Get();
    if (!host) return;
    engine::Ref<RedpackDialView> self(this);
    host->OpenWindow(WindowEnums::WheelAdTipWin, LocalizeUtil::GetText("wheel_label_6"),
                     LocalizeUtil::GetText("wheel_label_7"), LocalizeUtil::GetText("wheel_label_8"), [self] {
                         if (RedpackDialView* dial = self.Get()) dial->ShowRewardedAd();
                     });
    host->SetCloseActive(false);
}

void RedpackDialView::ShowRewardedAd() {
    engine::Ref<RedpackDialView> self(this);
    OrvikAdManager::adsFinishListerner = [self] {
        if (RedpackDialView* dial = self.Get()) dial->OnRewardedAdCompleted();
    };
    OrvikAdManager::ShowRewardedAd(kVideoKey, false);
}

void RedpackDialView::OnRewardedAdCompleted() {
    // A completion that arrives during a spin is dropped, so it cannot send a second request.
    if (_bIsWheel) return;
    StartSpin(false);
}

void RedpackDialView::WheelUpdate(int prizeId, int addScore) {
    _curPrizeId = prizeId;
    _addWheelScore = addScore;
    const int index = WheelData::GetPrizeIndex(prizeId);
    // A prize with no sector skips the turn but still goes through WindowCallBack, which shows the
    // amount and releases the lock.
    if (index == -1) {
        ShowBlocker(false);
        WindowCallBack();
        return;
    }
    // The prize is taken off the balance shown so the label does not give the result away: with a
    // balance of 500 and a prize of 20 it reads 480 during the turn, and UpdateText shows 500 at
    // the end.
    DialText(_TextCurScore, LocalizeUtil::GetText("wheel_label_2", Format("{0}", DialBalance() - WheelData::GetPrizeById(prizeId))));
    DialText(_TextRotateCount, LocalizeUtil::GetText("wheel_label_1", Format("<color=#FFE86A>{0}</color>",
                                                                             WheelData::GetWheelRotateCount())));
    RunDial(index);
}

// Reached from its own timer and directly from StartSpin; after a direct call the timer is still
// pending and could otherwise fire into a later spin.
void RedpackDialView::WheelError() {
    CancelInvoke("WheelError");
    ShowBlocker(false);
    // A turn under way ends in its reward window, which releases the lock.
    if (isRotate) _bIsWheel = false;
}

void RedpackDialView::WheelReplied() { CancelInvoke("WheelError"); }

void RedpackDialView::RunDial(int index) {
    if (!isRotate) return;
    engine::Transform* piece = imgPiece.Get();
    if (!piece) return;
    isRotate = false;
    SoundSFX::Play(SFXIndex::Wheel);
    // Whole cycles are added to the sector's angle: sector 2 with 5 cycles gives 2 * 60 + 5 * 360
    // = 1920.
    rotateAngle = index * kSectorDegrees + _cyclesNum * 360;
    // The turn starts from the angle the dial rests at, within one turn.
    piece->SetLocalEulerAngles(piece->localEulerAngles());
    engine::Ref<RedpackDialView> self(this);
    turn_ = engine::Tweens::LocalRotate(piece, {0, 0, static_cast<float>(rotateAngle - _last)}, static_cast<float>(time),
                                        engine::RotateMode::FastBeyond360)
                .SetEase(engine::Ease::OutCubic)
                .OnComplete([self] {
                    RedpackDialView* dial = self.Get();
                    if (!dial) return;
                    dial->isRotate = true;
                    if (engine::Transform* p = dial->imgPiece.Get()) dial->_last = static_cast<int>(p->localEulerAngles().x);
                    dial->ShowBlocker(false);
                    dial->OpenWindow();
                });
}

void RedpackDialView::OpenWindow() {
    CommonWindowManager* host = CommonWindowManager::Instance.Get();
    if (!host) {
        // No window host: the reward is confirmed at once.
        WindowCallBack();
        return;
    }
    engine::Ref<RedpackDialView> self(this);
    host->OpenWindow(WindowEnums::WheelGetReward, LocalizeUtil::GetText("wheel_label_4"), Format("X{0}", _addWheelScore),
                     LocalizeUtil::GetText("sign_label_1"), [self] {
                         if (RedpackDialView* dial = self.Get()) dial->WindowCallBack();
                     });
    // With the close button hidden the player leaves by the confirm button, which matters because
    // WindowCallBack is what releases the lock.
    host->SetCloseActive(false);
}

// The amount is shown before it is zeroed, and the lock goes last, once the spin's values are
// cleared.
void RedpackDialView::WindowCallBack() {
    SoundSFX::Play(SFXIndex::GetGold);
    UpdateText();
    ScoreCenterManager::ShowTipUI(_addWheelScore);
    _addWheelScore = 0;
    _curPrizeId = 0;
    _bIsWheel = false;
}

void RedpackDialView::BtnCloseCallback() {
    if (!isRotate) return;
    SoundSFX::Play(SFXIndex::ButtonClick);
    // Deactivating the object brings on OnDisable, which plays the quit sound and refreshes the
    // main panel.
    gameObject()->SetActive(false);
}

void RedpackDialView::ShowRules() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // The member function passed in selects which rules the rule panel shows.
    WheelRuleTipManager::Open(&WheelRuleTipManager::UpdateDialRuleView);
}

void RedpackDialView::ShowBlocker(bool shown) {
    if (engine::GameObject* black = _ImageBlack.Get()) black->SetActive(shown);
}
