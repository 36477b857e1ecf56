/*
 * Runs the number quiz from the data in QuizData and the player's state in RedPacketData. Enabling
 * the panel sends a request, draws the stored data and presets the rollers. SendButtonCallBack
 * checks whether a guess is allowed and hands an action to the confirm window, whose button calls
 * it; WindowCallBack then checks again and sends the number on the rollers. The pending state in
 * RedPacketData gates both buttons, so they are refreshed together. The result panel redraws when
 * enabled, or directly if it is already open.
 */
#include "screens/views/QuizActivityManager.h"

#include <algorithm>
#include <string>

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/DateTime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "monetization/WechatManager.h"
#include "redpacket/PlayerAvatar.h"
#include "redpacket/RedPacketLanguage.h"
#include "screens/views/DrawMainManager.h"
#include "screens/views/ScrollDragManager.h"
#include "ui/ENUM_VIEWS.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(QuizSubmitWindow);
VEX_REGISTER_COMPONENT(LotteryResultManager);
VEX_REGISTER_COMPONENT(QuizActivityManager);

namespace {

void QuizPanelText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

void QuizPanelShow(const engine::Ref<engine::Text>& t, bool shown) {
    if (engine::Text* label = t.Get()) label->gameObject()->SetActive(shown);
}

std::string QuizPanelWhite(const std::string& value) { return Format("<color=#ffffff>{0}</color>", value); }

// The hour and minute of a date-time text; the text itself when it is no date-time.
std::string QuizPanelDrawTime(const std::string& endTime) {
    std::optional<engine::DateTime> when = engine::DateTime::Parse(endTime);
    if (!when) return endTime;
    return Format("{0}:{1}", when->ToString("HH"), when->ToString("mm"));
}

RedPacketData* QuizPanelClient() { return RedPacketData::Instance.Get(); }

// Without a RedPacketData instance nothing counts as pending.
bool QuizPanelSubmitPending() {
    RedPacketData* data = QuizPanelClient();
    return data && data->QuizSubmitPending();
}

}  // namespace

// ---- the confirm window ----

void QuizSubmitWindow::Awake() {
    Instance = this;
    QuizPanelText(_TextBtnCancel, LocalizeUtil::GetText("Text_button_cancel"));
}

void QuizSubmitWindow::OnDestroy() {
    // Cleared only while it still points here, so destroying an old window does not unregister a
    // newer one.
    if (Instance.Get() == this) Instance = nullptr;
}

void QuizSubmitWindow::OpenWindow(const std::string& des, const std::string& btnstring, std::function<void()> action) {
    QuizPanelText(_TextDes, des);
    QuizPanelText(_TextBtnsub, btnstring);
    // Each opening replaces the previous action, so the button runs the one that belongs to the
    // text on display.
    _btnAction = std::move(action);
    RefreshButton();
}

void QuizSubmitWindow::BtnCallCall() {
    // The button's state is only as fresh as the last RefreshButton, so the pending state is asked
    // again at the click.
    if (QuizPanelSubmitPending()) return;
    // Calls a copy, so the running action stays alive even if it leads to OpenWindow replacing
    // _btnAction. An empty action is skipped, because calling an empty std::function throws.
    if (std::function<void()> action = _btnAction) action();
}

void QuizSubmitWindow::RefreshButton() {
    if (engine::Button* b = _ButtonSub.Get()) b->interactable = !QuizPanelSubmitPending();
}

// ---- the result panel ----

void LotteryResultManager::OnEnable() {
    InitOtherText();
    UpdateView();
}

void LotteryResultManager::InitOtherText() {
    QuizPanelText(_TextButton, LocalizeUtil::GetText("wheel_label_11"));
    QuizPanelText(_TextMoneyName, LocalizeUtil::GetText("wheel_quize_result_2"));
    QuizPanelText(_TextResultName, LocalizeUtil::GetText("wheel_quize_result_5"));
    QuizPanelText(_TextPlayerTitle, LocalizeUtil::GetText("wheel_quize_result_6"));
    QuizPanelText(_TextCountTitle, LocalizeUtil::GetText("wheel_quize_result_7"));
    QuizPanelText(_TextMyTitle, LocalizeUtil::GetText("wheel_quize_result_8"));
}

void LotteryResultManager::UpdateView() {
    // Takes a copy, so the panel's data stays the same until the next UpdateView.
    _QuizSettlepreData = QuizData::GetQuizSettlepre();
    RedPacketData* data = QuizPanelClient();
    // Decides between the two forms of the panel: title, description, name and picture all follow
    // this flag. Without a client it is false, so the result's own name and picture are used.
    _bIdSuccess = data && data->playerId == _QuizSettlepreData.playerId;
    const QuizSettlepreModule& r = _QuizSettlepreData;
    QuizPanelText(_TextTitle, LocalizeUtil::GetText(_bIdSuccess ? "wheel_quize_result_10" : "wheel_quize_result_1"));
    QuizPanelText(_TextDes, LocalizeUtil::GetText("wheel_quize_result_9"));
    QuizPanelShow(_TextDes, !_bIdSuccess);
    QuizPanelText(_Textpriod, LocalizeUtil::GetText("wheel_quize_2", Format("<color=ffffff>{0}</color>", r.activityId)));
    QuizPanelText(_TextMoney, RedPacketLanguage::GetMoneToTenThousand(r.prize));
    QuizPanelText(_TextBeginTime, LocalizeUtil::GetText("wheel_quize_result_3", Format("<color=ffffff>{0}</color>", r.beginTime)));
    QuizPanelText(_TextEndTime, LocalizeUtil::GetText("wheel_quize_result_4", Format("<color=ffffff>{0}</color>", r.endTime)));
    QuizPanelText(_TextResult, std::to_string(r.guessNumber));
    QuizPanelText(_TextCount, std::to_string(r.guessCount));
    // Names come from players: plain text, never markup.
    if (engine::Text* name = _TextPlayerName.Get()) {
        name->supportRichText = false;
        name->SetText(_bIdSuccess ? WechatManager::userName : r.nickname);
    }
    PlayerAvatar::Show(_ImageIcon.Get(), _bIdSuccess ? WechatManager::headimgurl : r.headImgUrl);
    QuizPanelText(_TextMyCount, QuizData::GuessListText(r.preNumberList));
}

void LotteryResultManager::ClosePanel() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    gameObject()->SetActive(false);
}

// ---- the quiz panel ----

void QuizActivityManager::Awake() {
    Instance = this;
    _textRectList.clear();
    // Adds one entry per label, null where the label is missing or its transform is no
    // RectTransform, so that index i means the same bar in both lists.
    for (const engine::Ref<engine::Text>& label : _TextNum)
        _textRectList.emplace_back(label ? dynamic_cast<engine::RectTransform*>(label->gameObject()->transform()) : nullptr);
}

void QuizActivityManager::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void QuizActivityManager::OnEnable() {
    // Keeps the address of the stored quiz data, not a copy, so later UpdateView calls read
    // through it.
    _quizModule = &QuizData::GetQuizData();
    QuizData::SendSettlepreguessRequest();
    UpdateView(true);
    InitNumber();
}

void QuizActivityManager::OnDisable() {
    // Closing the panel also redraws the main draw screen, if there is one.
    if (DrawMainManager* main = DrawMainManager::Instance.Get()) main->UpdateView();
}

void QuizActivityManager::UpdateView(bool progressAnim) {
    // Covers a call that comes before the panel was first enabled.
    if (!_quizModule) _quizModule = &QuizData::GetQuizData();
    const QuizModule& q = *_quizModule;
    QuizPanelText(_TextRule, LocalizeUtil::GetText("wheel_quize_1"));
    QuizPanelText(_TextPeriod, LocalizeUtil::GetText("wheel_quize_2", QuizPanelWhite(std::to_string(q.activityId))));
    QuizPanelText(_TextTime, LocalizeUtil::GetText("wheel_quize_3", QuizPanelWhite(QuizPanelDrawTime(q.endTime))));
    QuizPanelText(_TextMoneyTitle, LocalizeUtil::GetText("wheel_quize_4"));
    QuizPanelText(_TextMoney, RedPacketLanguage::GetMoneToTenThousand(q.prize));
    QuizPanelText(_TextPersonTitle, LocalizeUtil::GetText("wheel_quize_5"));
    QuizPanelText(_TextPerson, std::to_string(q.allPlayersGuessCount));
    QuizPanelText(_TextBtnMoney, LocalizeUtil::GetText("wheel_quize_6"));
    QuizPanelText(_TextMyQuize, LocalizeUtil::GetText("wheel_quize_7"));
    QuizPanelText(_TextQuizeNum, QuizData::GuessLineText(q.numberList));
    QuizPanelText(_TextDes, LocalizeUtil::GetText("wheel_quize_8"));
    QuizPanelText(_TextCost, std::to_string(_quizCost));
    RefreshSubmitButton();
    QuizPanelText(_TextBtnSend, LocalizeUtil::GetText("wheel_quize_9"));
    QuizPanelText(_TextDistributed, LocalizeUtil::GetText("wheel_quize_10"));
    // Routines of an earlier draw would go on writing their old shares over the bars set below, so
    // they are stopped first.
    StopCoroutine("ProgressAnimation");
    for (size_t i = 0; i < _TextNum.size(); ++i) {
        // A shorter list than bars shows the missing bars empty.
        const int count = i < q.numberDistriCountList.size() ? q.numberDistriCountList[i] : 0;
        // The bar's share of all guesses: 30 of 120 gives 0.25, which puts the label at 37.5 of
        // 150. With no guesses yet the share is 0, which avoids dividing by zero.
        const float f = q.allPlayersGuessCount > 0 ? static_cast<float>(count) / static_cast<float>(q.allPlayersGuessCount) : 0.0f;
        QuizPanelText(_TextNum[i], std::to_string(count));
        if (i < _textRectList.size())
            if (engine::RectTransform* rect = _textRectList[i].Get())
                rect->SetAnchoredPosition({rect->anchoredPosition().x, f * kBarHeight});
        if (i < _ImageNum.size())
            if (engine::Image* bar = _ImageNum[i].Get()) {
                // The final fill is set in either case, so a draw without animation is complete
                // here.
                bar->fillAmount = f;
                if (progressAnim) StartCoroutine("ProgressAnimation", ProgressAnimation(static_cast<int>(i), f));
            }
    }
}

// Raises one bar and its label together from 0 to the share. For 0.25 it takes nine steps, 0.03 up
// to 0.24 and then 0.25, with a wait of 0.01 s between them.
engine::Routine QuizActivityManager::ProgressAnimation(int index, float percent) {
    const size_t i = static_cast<size_t>(index);
    float c = 0.0f;
    while (true) {
        // The cap makes the last step land exactly on the share, which the end test below relies
        // on. A share of 0 ends on the first step.
        c = std::min(c + 0.03f, percent);
        if (i < _textRectList.size())
            if (engine::RectTransform* rect = _textRectList[i].Get())
                rect->SetAnchoredPosition({rect->anchoredPosition().x, c * kBarHeight});
        if (i < _ImageNum.size())
            if (engine::Image* bar = _ImageNum[i].Get()) bar->fillAmount = c;
        if (c >= percent) co_return;
        co_await engine::WaitSeconds{0.01f};
    }
}

void QuizActivityManager::InitNumber() {
    // The rollers start at a random number from this range, not at 0000.
    const int n = engine::Random::Range(4000, 4500);
    int power = 1000;
    for (const engine::Ref<ScrollDragManager>& roller : _ScrollDragManager) {
        // Picks one digit per roller, thousands first: 4273 gives 4, then 42 % 10 = 2, 427 % 10 =
        // 7 and 4273 % 10 = 3.
        if (ScrollDragManager* r = roller.Get()) r->SetNumber((n / power) % 10);
        // Steps down even for an unset roller, so the others keep their places. After four rollers
        // the divisor is 0, so the list must not hold more than four.
        power /= 10;
    }
}

// Reverses InitNumber's split: rollers at 4, 0, 7 and 3 give 4073. An unset roller counts as 0.
int QuizActivityManager::GetNumber() const {
    int number = 0;
    int power = 1000;
    for (const engine::Ref<ScrollDragManager>& roller : _ScrollDragManager) {
        if (const ScrollDragManager* r = roller.Get()) number += r->GetNumber() * power;
        power /= 10;
    }
    return number;
}

// Checks run in a fixed order: pending guess, window host, bound account, remaining guesses,
// points. The first that fails ends the call, and a missing binding offers the guide instead of
// the submit.
void QuizActivityManager::SendButtonCallBack() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (QuizPanelSubmitPending()) return;
    CommonWindowManager* host = CommonWindowManager::Instance.Get();
    if (!host) return;
    // The window may outlive this panel, so its actions hold a Ref and do nothing once the panel
    // is gone.
    engine::Ref<QuizActivityManager> self(this);
    if (!RedPacketData::GetIsBindAccount()) {
        host->OpenWindow(WindowEnums::QuizSubmitWin, LocalizeUtil::GetText("Text_option_title"),
                         LocalizeUtil::GetText("wheel_quize_21"), LocalizeUtil::GetText("wheel_quize_20"), [self] {
                             if (QuizActivityManager* me = self.Get()) me->WetchatBindCallBack();
                         });
        host->SetCloseActive(false);
        return;
    }
    if (QuizData::GetLimitCount() <= 0) {
        host->OpenWindow(WindowEnums::SimpleTip, LocalizeUtil::GetText("Text_option_title"),
                         LocalizeUtil::GetText("wheel_quize_19"), LocalizeUtil::GetText("wheel_label_11"));
        return;
    }
    RedPacketData* data = QuizPanelClient();
    // A missing client is treated like too few points; a score equal to the cost is enough.
    if (!data || data->score < _quizCost) {
        host->OpenWindow(WindowEnums::SimpleTip, LocalizeUtil::GetText("Text_option_title"),
                         LocalizeUtil::GetText("wheel_quize_18"), LocalizeUtil::GetText("wheel_label_11"));
        return;
    }
    host->OpenWindow(WindowEnums::QuizSubmitWin, LocalizeUtil::GetText("wheel_quize_13"),
                     LocalizeUtil::GetText("wheel_quize_12", std::to_string(GetNumber())),
                     LocalizeUtil::GetText("wheel_quize_9"), [self] {
                         if (QuizActivityManager* me = self.Get()) me->WindowCallBack();
                     });
    host->SetCloseActive(false);
}

void QuizActivityManager::WindowCallBack() {
    // Time passes between opening the window and confirming, so the points are checked again
    // before sending.
    RedPacketData* data = QuizPanelClient();
    if (!data || data->score < _quizCost) return;
    // The number is read from the rollers at this moment. If the request is not sent, the buttons
    // stay as they are.
    if (data->SendSubmitNumberRequest(GetNumber())) RefreshSubmitButton();
}

void QuizActivityManager::OpenLotteryResult() {
    if (LotteryResultManager* result = _LotteryResultManager.Get()) {
        // Shown again while already open: it takes the new result.
        if (result->gameObject()->activeSelf()) result->UpdateView();
        else result->gameObject()->SetActive(true);
    }
}

void QuizActivityManager::WetchatBindCallBack() {
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->CreateView(ENUM_VIEWS::RedGuide, nullptr);
}

// Call this whenever the pending state changes: neither button watches it by itself. The confirm
// window may not exist, in which case just the panel's button is updated.
void QuizActivityManager::RefreshSubmitButton() {
    if (engine::Button* b = _ButtonSubmit.Get()) b->interactable = !QuizPanelSubmitPending();
    if (QuizSubmitWindow* window = QuizSubmitWindow::Instance.Get()) window->RefreshButton();
}

void QuizActivityManager::OpenPanel() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // Activation runs OnEnable, which sends the request and draws the panel.
    gameObject()->SetActive(true);
}

void QuizActivityManager::ClosePanel() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // Deactivation runs OnDisable, which redraws the main draw screen.
    gameObject()->SetActive(false);
}

void QuizActivityManager::OpenHistory() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // The history panels are merely activated here; with an unset one the click still sounds.
    if (engine::GameObject* panel = _PanelHistory.Get()) panel->SetActive(true);
}

void QuizActivityManager::OpenMyHistory() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (engine::GameObject* panel = _PanelMyHistory.Get()) panel->SetActive(true);
}
