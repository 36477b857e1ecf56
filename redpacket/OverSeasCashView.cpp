/*
 * Lets the player pick a cash-out amount and a payment way and passes both to the exchange view.
 * InitView fills the labels from the configured items, selects the defaults and calls RefreshView,
 * which brings the marks, the balance and the button up to date. Selections count from 0 while
 * options count from 1, so option = curSelected + 1 throughout. While the view is enabled it
 * listens to WithdrawalRefresh, and a pending withdrawal greys the button and blocks the click.
 */
#include "redpacket/OverSeasCashView.h"

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "redpacket/RedPacketConfig.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(OverSeasCashView);

namespace {

// The option whose presence in the red-packet data shows the ticket object.
constexpr int kTicketCashOutOption = 20;

// Channels are given as 0 to 255 and scaled to 0 to 1, so 51 becomes 0.2; alpha is fully opaque.
engine::Color Rgb(const float (&c)[3]) { return engine::Color(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f); }

void ShowText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

}  // namespace

// False as well when the data object or the option is missing, so callers need no check of their
// own for that.
bool OverSeasCashView::IsOffered(int option) {
    RedPacketData* data = RedPacketData::Instance.Get();
    const ModelRedPacketItem* item = data ? data->GetRedPacketData(option) : nullptr;
    return item && item->Count > 0;
}

void OverSeasCashView::InitView(ENUM_VIEWS id) {
    UIBaseView::InitView(id);
    ShowText(labTitle, LocalizeUtil::GetText("description_3"));
    // Labels are matched by position in the configured items, not by option number; items beyond
    // the end of a label list are skipped.
    size_t i = 0;
    for (const auto& [option, item] : RedPacketConfig::GetRPItemData()) {
        const std::string amount = Format("{0}", item.RMB);
        if (i < labMoneyList.size()) ShowText(labMoneyList[i], LocalizeUtil::GetText("dollars_num", amount));
        if (i < labCondList.size()) ShowText(labCondList[i], LocalizeUtil::GetText("need_point", std::to_string(item.AP)));
        // The second item's amount is kept for the ticket tip, which is therefore written after
        // the loop.
        if (i == 1) cashSecondNum = amount;
        ++i;
    }
    ShowText(labTicketTip, LocalizeUtil::GetText("cash_more", std::vector<std::string>{cashSecondNum, "10"}));
    ShowText(labMyScore, LocalizeUtil::GetText("myscore"));
    ShowText(labCashout, LocalizeUtil::GetText("withdrawalMethod"));
    ShowText(labCashoutNow, LocalizeUtil::GetText("withdrawl_money"));
    ShowText(labTip, LocalizeUtil::GetText("withdrawl_tip"));
    for (size_t m = 0; m < labMethodList.size() && m < 2; ++m)
        ShowText(labMethodList[m], LocalizeUtil::GetText(m == 0 ? "cashout_way_3" : "cashout_way_4"));
    ItemClick(defalutSelected);
    MethodClick(0);
    RefreshView();
}

// Only the chosen index gets the selected frame and colour, the others go back to normal. An index
// outside the list leaves nothing highlighted but is still stored in curSelected.
void OverSeasCashView::ItemClick(int index) {
    SoundSFX::Play(SFXIndex::ButtonClick);
    curSelected = index;
    const engine::Color on = Rgb(kSelectedRgb), off = Rgb(kNormalRgb);
    for (size_t i = 0; i < imgSelectList.size(); ++i) {
        const bool chosen = static_cast<int>(i) == index;
        if (engine::Image* frame = imgSelectList[i].Get()) frame->sprite = chosen ? select : normal;
        if (i < labMoneyList.size())
            if (engine::Text* t = labMoneyList[i].Get()) t->color = chosen ? on : off;
        // Condition labels from index ONE_YUAN_INDEX - 1 on keep their own colour.
        if (static_cast<int>(i) < ONE_YUAN_INDEX - 1 && i < labCondList.size())
            if (engine::Text* t = labCondList[i].Get()) t->color = chosen ? on : off;
    }
}

// An index other than 0 or 1 unmarks both ways but leaves withdrwalType as it was.
void OverSeasCashView::MethodClick(int index) {
    SoundSFX::Play(SFXIndex::ButtonClick);
    for (size_t i = 0; i < methodImgList.size() && i < 2; ++i)
        if (engine::Image* frame = methodImgList[i].Get()) frame->sprite = static_cast<int>(i) == index ? select2 : normal2;
    if (index == 0) withdrwalType = kFirstWay;
    else if (index == 1) withdrwalType = kSecondWay;
}

void OverSeasCashView::RefreshView() {
    RedPacketData* data = RedPacketData::Instance.Get();
    if (engine::GameObject* ticket = ticketGetObj.Get())
        ticket->SetActive(data && data->IsRedpacketDataContainKey(kTicketCashOutOption));
    for (const auto& [option, item] : RedPacketConfig::GetRPItemData()) {
        // Option 1 has its mark at index 0. An option of 0 would wrap to a huge size_t and fail
        // the size test below, so it is skipped.
        const size_t mark = static_cast<size_t>(option - 1);
        if (mark < exchargeLabList.size())
            if (engine::GameObject* m = exchargeLabList[mark].Get()) m->SetActive(!IsOffered(option));
    }
    ItemClick(curSelected);
    // Without the data object the balance is shown for a score of 0.
    const float money = RedPacketData::GetRMB(data ? data->score : 0);
    ShowText(labMyScoreValue, LocalizeUtil::GetText("dollars_num", Format("{0:F2}", money)));
    UpdateWithdrawButton();
}

void OverSeasCashView::WithdrawalClick() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    RedPacketData* data = RedPacketData::Instance.Get();
    // Leaves after the click sound alone, so no second request can be started from here while one
    // is pending.
    if (data && data->WithdrawalPending()) return;
    const int option = curSelected + 1;
    // An option that is not offered and one the player has too few points for get the same
    // message.
    if (!IsOffered(option) || !data || !data->CheckAPIsEnough(option)) {
        ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_exchange_tip"),
                                     LocalizeUtil::GetText("Text_exchange_reason_enough"), 30);
        return;
    }
    if (ViewContoller* layer = ViewContoller::_instance.Get())
        layer->CreateView(ENUM_VIEWS::ExchangeAmazon, ViewParams{{"index", option}, {"way", withdrwalType}});
}

void OverSeasCashView::UpdateWithdrawButton() {
    RedPacketData* data = RedPacketData::Instance.Get();
    Util::SetButtonGray(btnWithdrawal.Get(), data && data->WithdrawalPending());
}

void OverSeasCashView::OnEnable() {
    if (RedPacketData* data = RedPacketData::Instance.Get())
        pendingHandle_ = data->WithdrawalRefresh.Add([this] { UpdateWithdrawButton(); });
    // The state may have changed while the view was disabled and not listening, so the button is
    // set at once.
    UpdateWithdrawButton();
}

void OverSeasCashView::OnDisable() {
    // The callback captures this, so it must be removed before the view goes away; the handle from
    // OnEnable names it.
    if (RedPacketData* data = RedPacketData::Instance.Get()) data->WithdrawalRefresh.Remove(pendingHandle_);
    pendingHandle_ = {};
}
