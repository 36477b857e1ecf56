/*
 * Draws one sign-in slot and turns its two buttons into sign-in requests. UpdateItem stores the
 * slot and derives the time, the visible panel and the amount from it; RefreshItem sends later
 * data down the same path. The callbacks work with the stored slot id: a normal sign-in is
 * requested directly, a late one goes through UISignView, which sends it after a rewarded video.
 * Both callbacks do nothing while SignData::inFlight is set.
 */
#include "redpacket/UISignItem.h"

#include "core/CommonHelper.h"
#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "redpacket/UISignView.h"

VEX_REGISTER_COMPONENT(UISignItem);

namespace {

using Status = RedPacketData::SignStatus;

void SignItemSetText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

void SignItemShow(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* o = go.Get()) o->SetActive(on);
}

}  // namespace

void UISignItem::Start() {
    if (engine::GameObject* mark = HadSignObj.Get()) Util::SetUIGray(mark->GetComponent<engine::Image>());
}

std::string UISignItem::StartTimeText(int beginHour) {
    // ConvertToTime is given seconds, so hour 9 goes in as 32400.
    return beginHour <= 0 ? "00:00" : NCommonHelper::ConvertToTime(beginHour * 3600, 1);
}

// A late sign-in is worth repPrize, and the slot goes on showing that amount once done, so TIMEOUT
// and REPCOMPLETED share a case.
int UISignItem::AmountFor(const SignModule& data) {
    switch (static_cast<Status>(data.status)) {
        case Status::LOCKED:
        case Status::PENDING:
        case Status::COMPLETED: return data.prize;
        case Status::TIMEOUT:
        case Status::REPCOMPLETED: return data.repPrize;
    }
    return 0;
}

void UISignItem::UpdateItem(const SignModule& data) {
    // RefreshItem compares against this copy and the callbacks send its id.
    _SignData = data;
    SignItemSetText(_TextTime, StartTimeText(data.beginHour));
    SignItemSetText(labSign, LocalizeUtil::GetText("sign_label_1"));
    SignItemSetText(labReSign, LocalizeUtil::GetText("sign_label_2"));
    SignItemSetText(labHadSign, LocalizeUtil::GetText("sign_label_3"));
    switch (static_cast<Status>(data.status)) {
        case Status::LOCKED: SetPanelActive(false, false, false); break;
        case Status::PENDING: SetPanelActive(true, false, false); break;
        case Status::TIMEOUT: SetPanelActive(false, true, false); break;
        case Status::COMPLETED:
        case Status::REPCOMPLETED: SetPanelActive(false, false, true); break;
        default: break;  // a status the panel does not know leaves the row as it was
    }
    // For an unknown status this is 0, so the amount label changes even though the panels stay as
    // they were.
    const int amount = AmountFor(data);
    // Ten thousand points make one unit of money: 5000 shows as x5000 with 0.5 in the money label,
    // or, outside the Chinese mode, as 0.5 dollars with the money label hidden.
    if (RedPacketData::IsChineseRedPacket()) {
        SignItemSetText(_TextValue, Format("x{0}", amount));
        SignItemSetText(_TextMoney, Format(LocalizeUtil::GetText("Text_exchange_rmb"), static_cast<float>(amount) / 10000.0f));
        SignItemShow(engine::Ref<engine::GameObject>(_TextMoney ? _TextMoney->gameObject() : nullptr), true);
    } else {
        SignItemSetText(_TextValue, Format("${0}", static_cast<float>(amount) / 10000.0f));
        SignItemShow(engine::Ref<engine::GameObject>(_TextMoney ? _TextMoney->gameObject() : nullptr), false);
    }
}

// At most one flag is set by UpdateItem; with none, as for a locked slot, the row has no button
// and no mark at full opacity.
void UISignItem::SetPanelActive(bool getBtn, bool timeOut, bool getPanel) {
    SignItemShow(signObj, getBtn);
    SignItemShow(ReSignObj, timeOut);
    SignItemShow(HadSignObj, getPanel);
    SignItemShow(hadSignLab, getPanel);
    if (engine::CanvasGroup* g = itemAlpha.Get()) g->alpha = getPanel ? 0.5f : 1.0f;
}

// Data for another slot is dropped, so a refresh cannot turn this row into a different slot.
void UISignItem::RefreshItem(const SignModule& data) {
    if (data.signId == _SignData.signId) UpdateItem(data);
}

void UISignItem::GetRewardCallBack() {
    // The visible button stands for the status here: UpdateItem shows signObj for PENDING.
    if (SignData::inFlight || !signObj || !signObj->activeSelf()) return;
    SignData::SendSignRequest(_SignData.signId, static_cast<int>(RedPacketData::SignMode::ROUTINE));
}

void UISignItem::TimeOutCallBack() {
    if (SignData::inFlight || !ReSignObj || !ReSignObj->activeSelf()) return;
    UISignView::WatchAdToGetReward(_SignData.signId);
}

// Switches whether the late-sign button can be pressed, not whether it is seen.
void UISignItem::SetWatchAdsState(bool visible) {
    if (engine::GameObject* o = ReSignObj.Get())
        if (auto* button = o->GetComponent<engine::Selectable>()) button->interactable = visible;
}

// The button's caption doubles as the countdown; passing 0 ends it and brings the normal caption
// back.
void UISignItem::UpdateAdsTimes(int lefttime) {
    SignItemSetText(labReSign, lefttime <= 0 ? LocalizeUtil::GetText("sign_label_2") : NCommonHelper::ConvertToTime(lefttime, 0));
}
