/*
 * Runs a spin as a chain in which each step starts the next: OnPressSpin takes the cost and locks
 * the popup, DoRotateBoardTween turns the wheel fast, EndSpin draws the slot and turns the wheel
 * to it, and waitSpinResult grants the prize and unlocks. `enableButton` is the lock that both the
 * spin and the close press obey. The tweens and the loop sound are members, so that
 * StopRouletteTween can end them from whichever step is running.
 */
#include "screens/popups/PopupDailySpinReward.h"

#include "activities/AchievementMgr.h"
#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/platform/Device.h"
#include "monetization/AppEventCommonParameters.h"
#include "monetization/AppEventManager.h"
#include "monetization/OrvikAdManager.h"
#include "monetization/PeriodEventData.h"
#include "screens/popups/PopupRewardItems.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

VEX_REGISTER_COMPONENT(PopupDailySpinReward);

namespace {

void SpinPopupShow(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* go = obj.Get()) go->SetActive(on);
}

}  // namespace

PopupDailySpinReward::PopupDailySpinReward() {
    const auto& slots = dailyspin::Slots();
    // Icons, labels and the granted prize all read this one copy, so what the wheel shows is what
    // it pays. The index drawn by dailyspin::SlotAt is used on it, so the order of the slots must
    // be kept.
    itemData.assign(slots.begin(), slots.end());
}

bool PopupDailySpinReward::IsFreeSpinAvailable() {
    PlayerDataManager* player = PlayerDataManager::instance.Get();
    // Without player data there is no free spin, and a press then ends at the coin shop.
    return player && AppEventCommonParameters::IsDifferentDay(player->lastRecvDailyBonusDateTime);
}

void PopupDailySpinReward::ShowSpinButtons(bool free) {
    if (ObjsSpinButton.size() > 0) SpinPopupShow(ObjsSpinButton[0], free);
    if (ObjsSpinButton.size() > 1) SpinPopupShow(ObjsSpinButton[1], !free);
}

void PopupDailySpinReward::Start() {
    ShowSpinButtons(IsFreeSpinAvailable());
    SpinPopupShow(objCloseButton, enableButton);
    UIManager* ui = UIManager::instance.Get();
    // Bounded by the slot count and by each list's own size, so a template with fewer icons or
    // labels fills just those it has.
    for (int i = 0; i < MaxItem && i < static_cast<int>(itemData.size()); ++i) {
        if (i < static_cast<int>(ImageRewardItems.size()) && ui)
            if (engine::Image* icon = ImageRewardItems[i].Get())
                icon->sprite = ui->GetServerRewardItemTypeSprite(itemData[i].rewardIndex);
        if (i < static_cast<int>(TextRewardItemValues.size()))
            if (engine::Text* label = TextRewardItemValues[i].Get())
                label->SetText("x " + std::to_string(itemData[i].rewardCount));
    }
    if (engine::Text* t = TextRetryCoinCount.Get()) t->SetText("x " + std::to_string(RetryCoinCount));
    Popup::Start();
    if (engine::Text* t = textRule.Get()) {
        t->SetText(LocalizeUtil::GetText("TextRuleAndroid"));
        t->gameObject()->SetActive(true);
    }
}

void PopupDailySpinReward::OnEnable() {
    Popup::OnEnable();
    OrvikAdManager::ShowNativeAd();
}

void PopupDailySpinReward::OnDisable() { OrvikAdManager::HideNativeAd(); }

void PopupDailySpinReward::Update() {
    engine::RectTransform* bg = BGRectTransform.Get();
    if (!bg) return;
    const bool wide = engine::Device::ScreenWidth() > engine::Device::ScreenHeight();
    const engine::Vector2 min = bg->offsetMin();
    const engine::Vector2 max = bg->offsetMax();
    // Runs each frame, so a rotated device is followed without an event. Only x changes: 0 in
    // landscape, 100 past each side otherwise; y is written back as it was read.
    bg->SetOffsetMin({wide ? 0.0f : -100.0f, min.y});
    bg->SetOffsetMax({wide ? 0.0f : 100.0f, max.y});
}

void PopupDailySpinReward::OnPressSpin() {
    if (!enableButton) return;
    // Asked once per spin. A spin paid for just before midnight stays a paid one when its prize
    // comes after midnight, and the new day's free spin is not used up.
    spinIsFree = IsFreeSpinAvailable();
    if (!spinIsFree) {
        PlayerDataManager* player = PlayerDataManager::instance.Get();
        if (!player || player->coin < RetryCoinCount) {
            // Filled in before the shop is opened, so the values are in place when its code runs.
            AppEventManager::m_TempBox().coinCategory = AppEventEnums::CoinCategory::DailySpin;
            AppEventManager::m_TempBox().adAccessedBy = AppEventEnums::AdAccessedBy::Coin_Store_Automatic_Popup;
            if (PopupManager* popups = PopupManager::instance.Get()) popups->OpenPopupShopCoin();
            return;
        }
        // The payment can still be refused here; leaving before the lock keeps both buttons
        // working.
        if (!player->DecreaseCoin(RetryCoinCount)) return;
    }
    // The lock has to come before the turn. Without a wheel, DoRotateBoardTween runs EndSpin at
    // once, which unlocks through ReadyAgain; locking after that would leave the popup stuck.
    DisableBackKey = true;
    SpinPopupShow(objCloseButton, false);
    enableButton = false;
    DoRotateBoardTween();
    AchievementMgr::UpdateAchieveProgress(AchievementEnum::Spin, 1, true);
}

// Can be called at any step, also when nothing runs: each tween is tested first, and the sound
// handle is dropped after use.
void PopupDailySpinReward::StopRouletteTween() {
    if (tweenBody.IsActive()) tweenBody.Kill();
    if (tweenSelectBar.IsActive()) tweenSelectBar.Kill();
    if (loopSound && loopSound->isPlaying()) loopSound->Stop();
    loopSound = nullptr;
}

void PopupDailySpinReward::DoRotateBoardTween() {
    StopRouletteTween();
    engine::Transform* wheel = rouletteBody.Get();
    engine::Transform* pointer = selectBar.Get();
    engine::Ref<PopupDailySpinReward> self(this);
    if (wheel) {
        wheel->SetLocalEulerAngles({0, 0, 0});
        // 2880 degrees are eight whole turns, so the wheel ends where it began and the reset to 0
        // in EndSpin makes no visible jump.
        tweenBody = engine::Tweens::LocalRotate(wheel, {0, 0, kFastTurnDegrees}, kFastTurnSeconds,
                                                engine::RotateMode::FastBeyond360)
                        .SetEase(engine::Ease::Linear)
                        .SetRelative()
                        .SetDelay(0.01f)
                        .OnComplete([self] {
                            if (PopupDailySpinReward* popup = self.Get()) popup->EndSpin();
                        });
    }
    if (pointer) {
        pointer->SetLocalEulerAngles({0, 0, 0});
        // 64 legs of 1/64 s last one second, as long as the fast turn. Yoyo swings every second
        // leg back, so the even count ends with the pointer at rest.
        tweenSelectBar = engine::Tweens::LocalRotate(pointer, {0, 0, -static_cast<float>(dailyspin::kPointerTickDegrees)},
                                                     1.0f / 64.0f, engine::RotateMode::FastBeyond360)
                             .SetEase(engine::Ease::Linear)
                             .SetLoops(64, engine::LoopType::Yoyo)
                             .SetDelay(0.01f);
    }
    loopSound = SoundSFX::Play("QM_Lobby_wheel_loop");
    // Without a wheel the fast turn has nothing to end it: go straight to the draw.
    if (!wheel) EndSpin();
}

void PopupDailySpinReward::EndSpin() {
    const int r = engine::Random::Range(0, dailyspin::TotalWeight());
    // The slot is fixed before the stopping turn, whose angle is computed from it: the wheel shows
    // the result and does not decide it.
    selectedRewardItemDataIndex = dailyspin::SlotAt(r);
    engine::Transform* wheel = rouletteBody.Get();
    engine::Transform* pointer = selectBar.Get();
    if (!wheel || !pointer) {
        // A spin that cannot turn gives its coins back and the button works again.
        engine::Log::Error("PopupDailySpinReward: the wheel or the pointer is missing; the spin is refunded");
        StopRouletteTween();
        if (!spinIsFree)
            if (PlayerDataManager* player = PlayerDataManager::instance.Get())
                player->RewardServerItem(ServerItemIndex::Coin, RetryCoinCount, ItemEarnedBy::Daily_Spin_Bonus, -1, false);
        ReadyAgain();
        // Asked afresh: a free spin that failed was not marked as received, so its button comes
        // back.
        ShowSpinButtons(IsFreeSpinAvailable());
        return;
    }
    // Killed before the reset, or a leg still running would write the pointer's angle again.
    if (tweenSelectBar.IsActive()) tweenSelectBar.Kill();
    // The stopping turn is relative, so it must start from 0 or the wheel would halt at another
    // slot.
    wheel->SetLocalEulerAngles({0, 0, 0});
    pointer->SetLocalEulerAngles({0, 0, 0});
    const int slot = selectedRewardItemDataIndex;
    engine::Ref<PopupDailySpinReward> self(this);
    tweenBody = engine::Tweens::LocalRotate(wheel, {0, 0, static_cast<float>(dailyspin::StopDegrees(slot, numOfRotation))},
                                            duration, engine::RotateMode::FastBeyond360)
                    .SetEase(engine::Ease::OutCirc)
                    .SetRelative()
                    .OnComplete([self] {
                        if (PopupDailySpinReward* popup = self.Get()) popup->doSpinResult();
                    });
    ticksPlayed = 0;
    engine::Sequence ticks = engine::Tweens::NewSequence();
    const int count = dailyspin::TickCount(slot, numOfRotation);
    for (int i = 0; i < count; ++i) {
        // The tick before left the pointer tilted, so each one first snaps it back to rest and
        // then tilts it again.
        ticks.AppendCallback([self] {
            PopupDailySpinReward* popup = self.Get();
            if (!popup) return;
            popup->ticksPlayed += 1;
            if (engine::Transform* p = popup->selectBar.Get()) p->SetLocalEulerAngles({0, 0, 0});
        });
        ticks.Append(engine::Tweens::LocalRotate(pointer, {0, 0, -static_cast<float>(dailyspin::kPointerTickDegrees)},
                                                 kTickSeconds, engine::RotateMode::FastBeyond360));
    }
    // One more step brings the pointer back to rest. With it, n ticks last (n + 1) / 16 seconds
    // before easing; 79 ticks would fill 5 seconds.
    ticks.Append(engine::Tweens::LocalRotate(pointer, {0, 0, 0}, kTickSeconds, engine::RotateMode::FastBeyond360));
    // The same curve as the wheel's, set on the whole sequence, so the ticks slow down along with
    // the wheel.
    ticks.SetEase(engine::Ease::OutCirc);
    ticks.SetTarget(pointer);
    tweenSelectBar = ticks;
    // The loop sound is not stopped here; it is left to StopRouletteTween after the result wait.
    SoundSFX::Play("QM_Lobby_wheel_end");
}

void PopupDailySpinReward::doSpinResult() { StartCoroutine(waitSpinResult()); }

engine::Routine PopupDailySpinReward::waitSpinResult() {
    co_await engine::WaitSeconds{kResultWaitSeconds};
    if (selectedRewardItemDataIndex < 0 || selectedRewardItemDataIndex >= static_cast<int>(itemData.size())) co_return;
    StopRouletteTween();
    const dailySpinItemData prize = itemData[selectedRewardItemDataIndex];
    // The slot is reported counted from 1, so index 0 is sent as 1.
    if (AppEventManager* events = AppEventManager::instance.Get())
        events->SendAppEventDailySpinBonusCollected(AppEventManager::m_TempBox().AutoDailyRewardPopup,
                                                    selectedRewardItemDataIndex + 1, prize.rewardIndex, prize.rewardCount);
    if (PlayerDataManager* player = PlayerDataManager::instance.Get()) {
        // Credited before the reward popup opens, so the prize does not depend on that popup being
        // available.
        player->RewardServerItem(prize.rewardIndex, prize.rewardCount, ItemEarnedBy::Daily_Spin_Bonus, -1, true);
        // Only a spin that was free at its press takes the day's free spin.
        if (spinIsFree) player->SetDailyBonusReceived();
    }
    if (PopupManager* popups = PopupManager::instance.Get())
        if (auto* reward = dynamic_cast<PopupRewardItems*>(
                popups->Open(PopupType::PopupRewardItems, true, nullptr, nullptr, nullptr, false, false, false, true, false, true)))
            reward->SetData(prize.rewardIndex, prize.rewardCount);
    // This changes the display only; OnPressSpin works out for itself whether the next spin is
    // free.
    ShowSpinButtons(false);
    ReadyAgain();
}

void PopupDailySpinReward::ReadyAgain() {
    SpinPopupShow(objCloseButton, true);
    enableButton = true;
    DisableBackKey = false;
}

void PopupDailySpinReward::OnEventClose() {
    // Inert from the press to the turn's end.
    if (!enableButton) return;
    StopRouletteTween();
    Popup::OnEventClose();
    PeriodEventData::CheckAndOpenPopup();
}

// Sets the same lock as a press but starts no tween, so nothing here leads to ReadyAgain and the
// popup stays locked. The pointer is held at half a tick to look caught in motion.
void PopupDailySpinReward::ShowTurning(float degrees) {
    enableButton = false;
    DisableBackKey = true;
    SpinPopupShow(objCloseButton, false);
    if (engine::Transform* wheel = rouletteBody.Get()) wheel->SetLocalEulerAngles({0, 0, degrees});
    if (engine::Transform* pointer = selectBar.Get())
        pointer->SetLocalEulerAngles({0, 0, -static_cast<float>(dailyspin::kPointerTickDegrees) / 2});
}
