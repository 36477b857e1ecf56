/*
 * Runs the number lottery's main panel. Enabling it requests the current data, and UpdateView
 * copies that data and the ticket count into the panel before redrawing each section from the
 * copies. While numbers remain, a coroutine ticks the clock and the countdown; once all are taken,
 * another polls for new data instead. The buy buttons pass through a chain of checks before an
 * exchange request goes out, and ExchangeNumber shows the numbers received. Disabling the panel
 * stops both coroutines and resets their flags.
 */
#include "screens/views/RaidersViewaManager.h"

#include <algorithm>

#include "core/CommonHelper.h"
#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "engine/RectTransform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "redpacket/RedPacketLanguage.h"
#include "screens/views/DrawMainManager.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(RaidersExchanderView);
VEX_REGISTER_COMPONENT(RaidersTipWindow);
VEX_REGISTER_COMPONENT(RaidersViewaManager);

namespace {

void RaidersText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

std::string RaidersKey(const char* key) { return LocalizeUtil::GetText(key); }

// The box takes its text's preferred height, keeping its width.
void RaidersFitBox(const engine::Ref<engine::RectTransform>& box, const engine::Ref<engine::Text>& text) {
    engine::RectTransform* rect = box.Get();
    engine::Text* label = text.Get();
    if (!rect || !label) return;
    const engine::Vector2 size = rect->sizeDelta();
    // Callers set the text first, as the preferred height is that of the text now in the label.
    rect->SetSizeDelta({size.x, label->preferredHeight()});
}

// Without player data the count is 0, which the buy buttons treat as having no tickets.
int RaidersTickets() {
    RedPacketData* data = RedPacketData::Instance.Get();
    return data ? data->GetTicketCount() : 0;
}

void RaidersShowLoading() {
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->ShowLoading();
}

void RaidersStopLoading() {
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->StopLoading();
}

}  // namespace

// ---- the bought numbers ----

void RaidersExchanderView::Awake() { RaidersText(_TextTitle, RaidersKey("raiders_exchange_title")); }

void RaidersExchanderView::ExchangeCount(int begin, int cout, int minut) {
    gameObject()->SetActive(true);
    // The label shows cout + 1, so cout counts the numbers after the first: cout = 2 shows 3, and
    // cout = 0 shows 1.
    RaidersText(_TextDes, LocalizeUtil::GetText("raiders_exchange_num", Format("{0}", cout + 1)));
    RaidersText(_TextNum, RaidersData::GetRunListText({{begin, cout}}));
    RaidersFitBox(_RectTransformContent, _TextNum);
    RaidersText(_TextBottom, LocalizeUtil::GetText("raiders_exchange_bottom", Format("{0}", minut)));
}

void RaidersExchanderView::SetFalse() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    gameObject()->SetActive(false);
}

// Only the description is used; the second text and the callback are accepted to fit the common
// window call and ignored.
void RaidersTipWindow::OpenWindow(const std::string& des, const std::string&, std::function<void()>) {
    RaidersText(_TextDes, des);
}

// ---- the main panel ----

void RaidersViewaManager::Awake() {
    Instance = this;
    // Draws from the data already stored, so the labels are filled before the first reply.
    UpdateView();
}

void RaidersViewaManager::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void RaidersViewaManager::OnEnable() {
    _bIsTlepre = true;
    RaidersData::SendGetTreasureDataRequest();
    RaidersShowLoading();
    // The ticket count is known locally, so it is shown at once without waiting for the reply.
    _curCount = RaidersTickets();
    RaidersText(_TextCouponNum, Format("{0}", _curCount));
}

void RaidersViewaManager::OnDisable() {
    // The flags must be reset along with the coroutines. If _bIsUpdate or _bIsOpening stayed true,
    // InitUpdate or UpdateInfor would take the stopped loop for a running one and not start it at
    // the next opening.
    _bIsUpdate = false;
    _bIsTlepre = false;
    _bIsOpening = false;
    StopAllCoroutines();
    if (DrawMainManager* main = DrawMainManager::Instance.Get()) main->UpdateView();
}

// Checked every frame, so the buttons come back by themselves once the exchange is no longer
// pending, however it ended.
void RaidersViewaManager::Update() {
    // Inert from the press to the reply.
    const bool open = !RaidersData::ExchangePending();
    if (engine::Button* b = _ButtonOne.Get()) b->interactable = open;
    if (engine::Button* b = _ButtonContinuity.Get()) b->interactable = open;
}

void RaidersViewaManager::UpdateView() {
    // Both copies are taken before any section is drawn, because the section methods read
    // _RaidersData and _curCount rather than the sources.
    _RaidersData = RaidersData::GetRaidersData();
    _curCount = RaidersTickets();
    UpdateTop();
    UpdateInfor();
    UpdateTotalTimes();
    UpdateRule();
    UpdatePlayerInfo();
    UpdateButton();
}

void RaidersViewaManager::UpdateTop() {
    RaidersText(_TextCouponNum, Format("{0}", _curCount));
    RaidersText(_TextRuleDes, RaidersKey("wheel_quize_1"));
    RaidersText(_Texttitle, RaidersKey("raiders_title"));
    RaidersText(_TextPeriodsNum,
                LocalizeUtil::GetText("raiders_lable1", Format("<color=#59DBEA>{0}</color>", _RaidersData.displayActivityId)));
    RaidersText(_TextjiangchiTitle, RaidersKey("wheel_quize_4"));
    RaidersText(_Textjiangjin, RedPacketLanguage::GetMoneToTenThousand(_RaidersData.prize));
}

// Switches between two states: numbers still on sale, with a running countdown, and sold out,
// waiting for the draw. With a limit of 1000 and 940 taken, _openTime becomes 60; in this branch
// it is at least 1.
void RaidersViewaManager::UpdateInfor() {
    RaidersText(_TextFirstTitle, RaidersKey("raiders_lable2"));
    RaidersText(_TextCurrentTitle, RaidersKey("raiders_lable3"));
    RaidersText(_TextEstimateTitle, RaidersKey("raiders_lable4"));
    if (_RaidersData.allPlayersCatchCount < _RaidersData.catchNumberLimit) {
        RaidersText(_TextFirstOpenTime, _RaidersData.firstCatchTime);
        // The numbers still to be taken, a second each.
        _openTime = _RaidersData.catchNumberLimit - _RaidersData.allPlayersCatchCount;
        RedPacketData* data = RedPacketData::Instance.Get();
        RaidersText(_TextCurrentTime, NCommonHelper::ConvertToTimeEx(data ? data->GetServerTime() : 0));
        RaidersText(_TextEstimateOpenTime, NCommonHelper::ConvertToTimeEx(_openTime));
        // Ends the sold-out polling: IOpenUpdate sees the cleared flag after its current wait. The
        // countdown is then started unless it is already running.
        _bIsOpening = false;
        InitUpdate();
        return;
    }
    // The flag keeps repeated UpdateView calls from starting a second poll. On an inactive object
    // it stays false, so a later call can still start the coroutine.
    if (!_bIsOpening && gameObject()->activeInHierarchy()) {
        _bIsOpening = true;
        StartCoroutine("IOpenUpdate", IOpenUpdate());
    }
    // Makes IUpdate leave its loop at the next check, so the placeholders below aren't overwritten
    // by the clock.
    _bIsUpdate = false;
    RaidersText(_TextFirstOpenTime, RaidersKey("raiders_lable18"));
    RaidersText(_TextCurrentTime, "--:--:--");
    RaidersText(_TextEstimateOpenTime, "--:--:--");
}

void RaidersViewaManager::UpdateTotalTimes() {
    RaidersText(_TextCumulativeTitle, RaidersKey("raiders_lable5"));
    // A limit of 0 gives an empty bar instead of a division by zero. The cast makes the division a
    // float one: 250 of 1000 gives 0.25, not 0; anything above the limit is capped at 1.
    const int limit = _RaidersData.catchNumberLimit;
    if (engine::Image* bar = Progress.Get())
        bar->fillAmount = limit > 0 ? std::min(1.0f, static_cast<float>(_RaidersData.allPlayersCatchCount) / limit) : 0.0f;
    RaidersText(_TextCumulativeNum, Format("{0}/{1}", _RaidersData.allPlayersCatchCount, limit));
}

void RaidersViewaManager::UpdateRule() {
    RaidersText(_TextRuleTitle, RaidersKey("raiders_lable7"));
    RaidersText(_TextRuleDes1, RaidersKey("raiders_lable8"));
    // The text keys don't run in the order of the labels: the second rule takes raiders_lable10
    // and the third raiders_lable9.
    RaidersText(_TextRuleDes2, RaidersKey("raiders_lable10"));
    RaidersText(_TextRuleDes3, RaidersKey("raiders_lable9"));
    RaidersText(_TextRuleDes4, RaidersKey("raiders_lable11"));
    RaidersText(_TextExample, RaidersKey("raiders_lable13"));
    RaidersText(_TesxtFirstTimeDes, RaidersKey("raiders_lable2"));
    RaidersText(_TesxtLastTimeDes, RaidersKey("raiders_lable14"));
    RaidersText(_TextWinner, RaidersKey("raiders_lable12"));
}

void RaidersViewaManager::UpdatePlayerInfo() {
    RaidersText(_TextTreasureTitle, RaidersKey("raiders_lable15"));
    RaidersText(_TextTreasureNum, RaidersData::GetRunListText(_RaidersData.numberList));
    // Must follow the line above, since the box is sized to the text just set.
    RaidersFitBox(_RectTransformContent, _TextTreasureNum);
}

// How many numbers the multi-buy button takes: what the player's limit still allows, or the
// tickets held if fewer. With a limit of 100 and 70 owned, 12 tickets give 12 and 50 tickets give
// 30.
int RaidersViewaManager::MultiCount() const {
    return std::min(_RaidersData.countLimit - RaidersData::GetTotalCount(_RaidersData.numberList), _curCount);
}

void RaidersViewaManager::UpdateButton() {
    RaidersText(_TextContinuity, RaidersKey("raiders_lable16"));
    RaidersText(_TextContinuityNum, Format("{0}", MultiCount()));
    RaidersText(_TextOne, RaidersKey("raiders_lable17"));
}

// Lets only one countdown start at a time, and none on an inactive object.
void RaidersViewaManager::InitUpdate() {
    if (_bIsUpdate || !gameObject()->activeInHierarchy()) return;
    _bIsUpdate = true;
    StartCoroutine("IUpdate", IUpdate());
}

// Each tick rewrites the server time and lowers the countdown by one. From 2, the first pass shows
// 1, and the second shows 0 and requests new data. While _openTime stays at 0, every further tick
// asks again, until UpdateInfor sets a new value or the loop is stopped.
engine::Routine RaidersViewaManager::IUpdate() {
    while (_bIsUpdate) {
        RedPacketData* data = RedPacketData::Instance.Get();
        RaidersText(_TextCurrentTime, NCommonHelper::ConvertToTimeEx(data ? data->GetServerTime() : 0));
        if (_openTime <= 0) {
            RaidersData::SendGetTreasureDataRequest();
        } else {
            _openTime -= 1;
            RaidersText(_TextEstimateOpenTime, NCommonHelper::ConvertToTimeEx(_openTime));
            if (_openTime <= 0) RaidersData::SendGetTreasureDataRequest();
        }
        co_await engine::WaitSeconds{kTickSeconds};
    }
}

engine::Routine RaidersViewaManager::IOpenUpdate() {
    while (_bIsOpening) {
        co_await engine::WaitSeconds{kDrawPollSeconds};
        // The flag can be cleared during the wait, so it is checked again before a request is
        // sent.
        if (!_bIsOpening) break;
        RaidersData::SendGetTreasureDataRequest();
    }
}

// The checks run in a fixed order, and the first that fails ends the press: exchange pending,
// account not bound, all numbers taken, player's limit reached, no tickets. Only then is a request
// sent.
void RaidersViewaManager::ButtonCallBack(bool isOne) {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (RaidersData::ExchangePending()) return;
    CommonWindowManager* host = CommonWindowManager::Instance.Get();
    if (!RedPacketData::GetIsBindAccount()) {
        if (host) {
            // The window may outlast this panel, so the callback holds a Ref and looks the panel
            // up when it is pressed instead of capturing this.
            engine::Ref<RaidersViewaManager> self(this);
            host->OpenWindow(WindowEnums::QuizSubmitWin, RaidersKey("Text_option_title"), RaidersKey("raiders_lable19"),
                             RaidersKey("wheel_quize_20"), [self] {
                                 if (RaidersViewaManager* view = self.Get()) view->WetchatBindCallBack();
                             });
            host->SetCloseActive(false);
        }
        return;
    }
    if (_RaidersData.allPlayersCatchCount >= _RaidersData.catchNumberLimit) {
        if (host)
            host->OpenWindow(WindowEnums::SimpleTip, RaidersKey("Text_option_title"), RaidersKey("raiders_lable6"),
                             RaidersKey("wheel_label_11"));
        return;
    }
    if (RaidersData::GetTotalCount(_RaidersData.numberList) >= _RaidersData.countLimit) {
        if (host)
            host->OpenWindow(WindowEnums::SimpleTip, RaidersKey("Text_option_title"), RaidersKey("wheel_quize_19"),
                             RaidersKey("wheel_label_11"));
        return;
    }
    if (_curCount <= 0) {
        GotoGetCoupon();
        return;
    }
    RaidersShowLoading();
    // The checks above guarantee tickets and room under the player's limit, so MultiCount() is at
    // least 1 here.
    RaidersData::SendExchangerChatchNumRequest(isOne ? 1 : MultiCount());
}

void RaidersViewaManager::GotoGetCoupon() {
    CommonWindowManager* host = CommonWindowManager::Instance.Get();
    if (!host) return;
    host->OpenWindow(WindowEnums::RadersTipWin, RaidersKey("raiders_tip1"), RaidersKey("raiders_tip_des"), "");
    host->SetCloseActive(true);
}

// Takes the loading layer down even if there is no view to show the numbers. The minutes are whole
// ones, rounded down: an _openTime of 150 gives 2, and 59 gives 0.
void RaidersViewaManager::ExchangeNumber(int begin, int cout) {
    RaidersStopLoading();
    if (RaidersExchanderView* view = _RaidersExchanderView.Get()) view->ExchangeCount(begin, cout, _openTime / 60);
}

void RaidersViewaManager::OpenRaidersLotteryView() {
    if (engine::GameObject* result = _RaidersLotteryView.Get()) result->SetActive(true);
}

void RaidersViewaManager::WetchatBindCallBack() {
    // The prompt is closed first, so it isn't left open along with the guide view.
    if (CommonWindowManager* host = CommonWindowManager::Instance.Get()) host->CloseWindow();
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->CreateView(ENUM_VIEWS::RedGuide);
}

void RaidersViewaManager::OpenPanel() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // Activation runs OnEnable, which requests the data; nothing has to be loaded here.
    gameObject()->SetActive(true);
}

void RaidersViewaManager::ClosePanel() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    gameObject()->SetActive(false);
}

void RaidersViewaManager::OpenHistory() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // The records panel selects its tab and sends its own requests when it is enabled.
    if (engine::GameObject* history = _RaidersHistory.Get()) history->SetActive(true);
}
