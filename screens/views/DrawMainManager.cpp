/*
 * Shows the points activities from the static data of their classes and the score from
 * RedPacketData. Enabling the panel redraws the counters, chooses the visible entries, starts the
 * polling and shows the native ad; disabling it ends the last two. UpdateTotalCount() only sends
 * requests, so new numbers reach the texts when UpdateView() or one of the narrower update methods
 * runs.
 */
#include "screens/views/DrawMainManager.h"

#include "activities/QuizData.h"
#include "activities/RaidersData.h"
#include "activities/WheelData.h"
#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "core/Util.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "screens/views/WheelRuleTipManager.h"

VEX_REGISTER_COMPONENT(DrawMainManager);

namespace {

// Skips a label that is not set, so the update methods need no checks of their own.
void DrawMainText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

void DrawMainShow(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.Get()) g->SetActive(shown);
}

}  // namespace

void DrawMainManager::Awake() {
    Instance = this;
    DrawMainText(desTreasure, LocalizeUtil::GetText("redtip46"));
}

void DrawMainManager::OnDestroy() {
    // Cleared only while it still points here: another panel's Awake() may have taken Instance
    // over, and that reference must survive.
    if (Instance.Get() == this) Instance = nullptr;
}

void DrawMainManager::OnEnable() {
    _bIsUpdate = true;
    UpdateScore();
    UpdateItem();
    DrawMainShow(_ObjectTreasure, RaidersData::activityStatus != 0);
    DrawMainShow(_ObjectQuiz, QuizData::activityStatus != 0);
    // Has to follow the two status checks, because the else branch overrides them: there the
    // treasure and quiz entries are hidden even when their activities are on.
    if (RedPacketData::IsChineseRedPacket()) {
        Util::RestImg(wheelTitle.Get(), "Art/RedPacket/Wheel/point_title_2_cn");
    } else {
        DrawMainShow(_ObjectTreasure, false);
        DrawMainShow(_ObjectQuiz, false);
    }
    RedPacketData* data = RedPacketData::Instance.Get();
    // Without the data object the wheel entry is hidden.
    DrawMainShow(_Wheel, data && data->wheelEnable);
    // At once, then every 600 s while shown.
    UpdateTotalCount();
    // The timer is cancelled by this name in OnDisable(), so both strings must stay equal.
    InvokeRepeating("UpdateTotalCount", kUpdateSeconds, kUpdateSeconds, [this] { UpdateTotalCount(); });
    OrvikAdManager::ShowNativeAd();
}

void DrawMainManager::OnDisable() {
    CancelInvoke("UpdateTotalCount");
    _bIsUpdate = false;
    OrvikAdManager::HideNativeAd();
}

void DrawMainManager::UpdateView() {
    UpdateScore();
    UpdateItem();
}

void DrawMainManager::UpdateScore() {
    RedPacketData* data = RedPacketData::Instance.Get();
    // Shows 0 while there is no data object.
    DrawMainText(_TextScore, Format("{0}", data ? data->score : 0));
}

void DrawMainManager::UpdateItem() {
    UpdateTreasure();
    UpdateLuckyDraw();
    UpdateQuiz();
}

void DrawMainManager::UpdateTreasure() {
    DrawMainText(_TextTreasure, Format("{0}", RaidersData::allPlayersCatchCount));
    // A round without a ticket count shows an empty bar.
    const int limit = RaidersData::catchNumberLimit;
    // 25 catches with a limit of 100 fill 0.25 of the bar. The casts keep the fraction, and the
    // test avoids dividing by zero.
    if (engine::Image* bar = _ImgaeTreasure.Get())
        bar->fillAmount = limit > 0 ? static_cast<float>(RaidersData::allPlayersCatchCount) / static_cast<float>(limit) : 0.0f;
}

void DrawMainManager::UpdateLuckyDraw() {
    DrawMainText(_TextTimes, LocalizeUtil::GetText("wheel_label_1", Format("{0}", WheelData::GetWheelRotateCount())));
    DrawMainText(_TextReward, LocalizeUtil::GetText("wheel_label_5", WheelData::GetPrizeDes(PrizeID)));
    DrawMainText(_TextPerson, Format("{0}", WheelData::GetAllWheelRotateCount()));
}

void DrawMainManager::UpdateQuiz() {
    DrawMainText(_TextQuizeCount, LocalizeUtil::GetText("wheel_quize_14", Format("{0}", QuizData::GetLimitCount())));
    DrawMainText(_TextQuizeReward, LocalizeUtil::GetText("wheel_quize_15"));
    DrawMainText(_TextQuizePerson, Format("{0}", QuizData::GetAllPlayerQuizTimes()));
}

void DrawMainManager::UpdateTotalCount() {
    WheelData::SendGetWheelDataRequest();
    QuizData::SendGetQuizRequest();
}

void DrawMainManager::HideBanner() { OrvikAdManager::HideBannerAd(false); }

void DrawMainManager::ClosePanel() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // Deactivating leads to OnDisable(), which stops the timer and hides the native ad. The object
    // is kept, and OnEnable() refreshes it when shown again.
    gameObject()->SetActive(false);
}

// The three rule buttons share one panel; the member function passed in selects which rules it
// fills in.
void DrawMainManager::ShowDialRule() { WheelRuleTipManager::Open(&WheelRuleTipManager::UpdateDialRuleView); }
void DrawMainManager::ShowQuizRule() { WheelRuleTipManager::Open(&WheelRuleTipManager::UpdateQuizRuleView); }
void DrawMainManager::ShowRaidersRule() { WheelRuleTipManager::Open(&WheelRuleTipManager::UpdateRaidersRuleView); }
