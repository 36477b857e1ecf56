/*
 * Fills the lottery's two result panels from a settlement record. The shared base writes four
 * blocks: period and times, winning number, winner, and the player's own numbers. The detail panel
 * is handed its record by OpenDetailView and toggles only its body, whereas the result panel reads
 * the record from RaidersData each time it is enabled and also works out whether the player won.
 * Both store the record first and then call UpdateView, which reads that stored copy.
 */
#include "screens/views/RaidersDetailManager.h"

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "engine/RectTransform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/WechatManager.h"
#include "redpacket/PlayerAvatar.h"
#include "redpacket/RedPacketLanguage.h"

VEX_REGISTER_COMPONENT(RaidersDetailManager);
VEX_REGISTER_COMPONENT(RaidersLotteryResultManager);

namespace {

void ResultText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

// Colours only the inserted value, so the rest of the sentence keeps the label's own colour. The
// label has to support rich text, or the tags would show as characters.
std::string ResultWhite(const std::string& value) { return Format("<color=#ffffff>{0}</color>", value); }

}  // namespace

void RaidersResultPanel::UpdatePanel1(const RaidersSettlepreModule& r) {
    ResultText(_Textpriod, LocalizeUtil::GetText("raiders_result2", ResultWhite(r.displayActivityId)));
    ResultText(_TextMoneyName, LocalizeUtil::GetText("wheel_quize_result_2"));
    ResultText(_TextMoney, RedPacketLanguage::GetMoneToTenThousand(r.prize));
    ResultText(_TextBeginTime, LocalizeUtil::GetText("raiders_result3", ResultWhite(RaidersData::ClockPart(r.firstCatchTime))));
    ResultText(_TextEndTime, LocalizeUtil::GetText("raiders_result4", ResultWhite(RaidersData::ClockPart(r.endTime))));
}

// Uses the same clock parts of the two times as UpdatePanel1, so the derivation quotes the times
// shown in the first block.
void RaidersResultPanel::UpdatePanel2(const RaidersSettlepreModule& r) {
    ResultText(_TextResultName, LocalizeUtil::GetText("raiders_result5"));
    ResultText(_TextResult, Format("{0}", r.catchNumber));
    ResultText(_TextNumDes,
               RaidersData::GetRaidersResultDetail(RaidersData::ClockPart(r.firstCatchTime), RaidersData::ClockPart(r.endTime)));
}

// Name and picture come as separate arguments because the result panel replaces the record's
// values with the player's own when the player has won.
void RaidersResultPanel::UpdatePanel3(const RaidersSettlepreModule& r, const std::string& name, const std::string& headUrl) {
    ResultText(_TextPlayerTitle, LocalizeUtil::GetText("wheel_quize_result_6"));
    ResultText(_TextCountTitle, LocalizeUtil::GetText("raiders_result6"));
    ResultText(_TextCount, Format("{0}", r.catchCount));
    ResultText(_TextPlayerName, name);
    GetImage(headUrl);
}

// The texts are written even when the block is hidden; shown only sets its visibility.
void RaidersResultPanel::UpdatePanel4(const RaidersSettlepreModule& r, bool shown) {
    if (engine::GameObject* panel = _ObjectMyPanel.Get()) panel->SetActive(shown);
    ResultText(_TextMyTitle, LocalizeUtil::GetText("raiders_my_numbers"));
    ResultText(_TextMyCount, RaidersData::GetRunListText(r.preNumberList));
    engine::RectTransform* box = _RectTransformContent.Get();
    // Measured after the new text is set, since the preferred height depends on it. The width is
    // kept, and the box grows or shrinks with the number list.
    if (engine::Text* text = _TextMyCount.Get(); box && text)
        box->SetSizeDelta({box->sizeDelta().x, text->preferredHeight()});
}

void RaidersResultPanel::GetImage(const std::string& url) {
    // The lottery's addresses are used as they stand: only an http(s) one is fetched (through
    // the picture cache); any other shows the default picture, never a server path.
    const bool http = url.starts_with("http://") || url.starts_with("https://");
    // An address such as "img/a.png" fails the prefix test and is passed on as an empty string.
    PlayerAvatar::Show(_ImageIcon.Get(), http ? url : "");
}

// ---- the detail panel ----

void RaidersDetailManager::Awake() {
    Instance = this;
    // These captions don't depend on the record, so setting them once is enough here; the result
    // panel has to redo its own on each opening.
    InitOtherText();
}

void RaidersDetailManager::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void RaidersDetailManager::InitOtherText() {
    ResultText(_TextTitle, LocalizeUtil::GetText("raiders_result8"));
    ResultText(_TextButton, LocalizeUtil::GetText("wheel_label_11"));
}

// Takes a copy, so the caller's record may change or go away while the panel is open. The copy
// must be in place before UpdateView, which reads nothing else.
void RaidersDetailManager::OpenDetailView(const RaidersSettlepreModule& module_) {
    _RaidersModule = module_;
    if (engine::GameObject* body = _ObjectBackground.Get()) body->SetActive(true);
    UpdateView();
}

void RaidersDetailManager::UpdateView() {
    UpdatePanel1(_RaidersModule);
    UpdatePanel2(_RaidersModule);
    UpdatePanel3(_RaidersModule, _RaidersModule.nickname, _RaidersModule.headImgUrl);
    // Records of the recent tab carry no runs.
    UpdatePanel4(_RaidersModule, !_RaidersModule.preNumberList.empty());
}

void RaidersDetailManager::CloseDetail() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // Only the body is hidden. The component's own object stays as it is, so Instance remains set
    // and the next OpenDetailView can show the body again.
    if (engine::GameObject* body = _ObjectBackground.Get()) body->SetActive(false);
}

// ---- the result panel ----

void RaidersLotteryResultManager::Awake() { Instance = this; }

void RaidersLotteryResultManager::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

// Runs on each opening, so the record and the win flag are taken afresh every time.
void RaidersLotteryResultManager::OnEnable() {
    _RaidersSettlepre = RaidersData::GetSettlepreData();
    RedPacketData* data = RedPacketData::Instance.Get();
    // A playerId of 0 in the record never counts as a win; without that test, a record with no
    // winner would match a local player whose id is still 0. Missing player data also means "not
    // won".
    _bIdSuccess = data && _RaidersSettlepre.playerId != 0 && data->playerId == _RaidersSettlepre.playerId;
    UpdateView();
}

// Depends on _bIdSuccess, so it must run after OnEnable has set it. A win changes the title and
// hides the description line.
void RaidersLotteryResultManager::InitOtherText() {
    ResultText(_TextButton, LocalizeUtil::GetText("wheel_label_11"));
    ResultText(_TextTitle, LocalizeUtil::GetText(_bIdSuccess ? "wheel_quize_result_10" : "wheel_quize_result_1"));
    ResultText(_TextDes, LocalizeUtil::GetText("wheel_quize_result_9"));
    if (engine::Text* des = _TextDes.Get()) des->gameObject()->SetActive(!_bIdSuccess);
}

void RaidersLotteryResultManager::UpdateView() {
    InitOtherText();
    UpdatePanel1(_RaidersSettlepre);
    UpdatePanel2(_RaidersSettlepre);
    // A winning player sees the name and picture of their own WeChat login rather than those in
    // the record.
    if (_bIdSuccess)
        UpdatePanel3(_RaidersSettlepre, WechatManager::userName, WechatManager::headimgurl);
    else
        UpdatePanel3(_RaidersSettlepre, _RaidersSettlepre.nickname, _RaidersSettlepre.headImgUrl);
    // Shown even when the player holds no numbers, unlike in the detail panel.
    UpdatePanel4(_RaidersSettlepre, true);
}

void RaidersLotteryResultManager::CloseResult() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // Deactivates the whole object, so showing it again runs OnEnable and reloads the record.
    gameObject()->SetActive(false);
}
