/*
 * Runs a timed offer of points for a video, and a button that shows the balance. Enabling the
 * offer rolls its amount, writes the label and starts the countdown; a click shows the ad, whose
 * finish callback leads to Completed, which reports the points, opens the gain view and hides the
 * button. The balance button reads its text anew each frame.
 */
#include "redpacket/RewardButtons.h"

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/CommutilMethod.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(ScoreVideoButton);
VEX_REGISTER_COMPONENT(PackButtonGame);

// ---- score video ----

void ScoreVideoButton::OnEnable() {
    RedPacketData* data = RedPacketData::Instance.Get();
    const RedPacketTaskModel* task = data ? data->GetTaskData(kScoreVideoTaskId) : nullptr;
    // Without its task there is no amount to offer.
    if (!task) {
        gameObject()->SetActive(false);
        return;
    }
    // A prize of 1000 gives 800 to 1000, with the fraction cut off. The roll is kept in score, so
    // the amount offered is also the amount reported later.
    score = static_cast<int>(engine::Random::Range(0.8f, 1.0f) * static_cast<float>(task->prize));
    if (engine::Text* label = value.Get()) {
        // The Chinese mode offers the points themselves, in its own literal text without the
        // overseas text's money sign, drawn in the CJK face.
        if (RedPacketData::IsChineseRedPacket()) {
            label->font = "CJK";
            label->SetText("最高" + std::to_string(score) + "积分");
        } else {
            label->SetText(LocalizeUtil::GetText("RedpackTitle", Format("{0}", RedPacketData::GetRMB(score))));
        }
    }
    StartCoroutine("Countdown", Countdown());
}

// Stopped by the name it was started with, so enabling the button again does not leave two
// countdowns running.
void ScoreVideoButton::OnDisable() { StopCoroutine("Countdown"); }

engine::Routine ScoreVideoButton::Countdown() {
    // The bar starts at 15/15 and stands at 1/15 during the last second; it never shows empty,
    // because the button hides after the fifteenth wait.
    for (int k = kSeconds; k >= 1; --k) {
        if (engine::Image* bar = pro.Get()) bar->SetFillAmount(static_cast<float>(k) / kSeconds);
        co_await engine::WaitSeconds{1.0f};
    }
    gameObject()->SetActive(false);
}

void ScoreVideoButton::Click() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // Set before the ad is shown, so the callback is in place when it finishes. It holds a Ref
    // because the button may be destroyed while the ad runs.
    OrvikAdManager::adsFinishListerner = [self = engine::Ref<ScoreVideoButton>(this)] {
        if (ScoreVideoButton* button = self.Get()) button->Completed();
    };
    OrvikAdManager::ShowRewardedAd("RandomRed", false);
}

void ScoreVideoButton::Completed() {
    const int points = score;
    RedPacketData::SendPlayerEvent(100, kScoreVideoEvent, points, 1);
    if (ViewContoller* views = ViewContoller::_instance.Get()) views->CreateView(ENUM_VIEWS::GainScore, ViewParams{{"score", points}});
    gameObject()->SetActive(false);
}

// ---- balance ----

void PackButtonGame::Start() {
    // Decided once at start; a later change of the entry setting does not reach the button.
    if (engine::GameObject* b = packBtn.Get()) b->SetActive(CommutilMethod::GetRedPacketEntry());
}

void PackButtonGame::Update() {
    RedPacketData* data = RedPacketData::Instance.Get();
    // Shows 0 as long as there is no red-packet data.
    if (engine::Text* label = labMoney.Get())
        label->SetText(LocalizeUtil::GetText("Text_button_redpacket", Format("{0}", data ? data->GetRMB() : 0.0f)));
}

void PackButtonGame::ClickPackBtn() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (ViewContoller* views = ViewContoller::_instance.Get()) views->OpenShopCityView();
}
