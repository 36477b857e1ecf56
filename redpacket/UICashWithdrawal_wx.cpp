/*
 * Builds the cash-out page's option rows from a template cell and keeps its labels, account state
 * and withdraw button in step with the reward client. A row that turns on calls back into
 * ItemClick, which stores the option in curSelected; the button state, the points check and the
 * view opened by a withdrawal read that one field. Whether the server still holds an option is
 * asked at each refresh, not stored in the row. InitView must attach the row listeners before it
 * selects the first row, or no option would be chosen.
 */
#include "redpacket/UICashWithdrawal_wx.h"

#include "core/AsyncImageDownload.h"
#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "monetization/WechatManager.h"
#include "redpacket/CommutilMethod.h"
#include "redpacket/RedPacketConfig.h"
#include "core/DataManager.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(UICahsItem);
VEX_REGISTER_COMPONENT_AS(ShopCity::UICashWithdrawal_wx, "UICashWithdrawal_wx");

namespace {

const engine::Color kBoundGreen{0.18f, 0.62f, 0.25f, 1};
const engine::Color kUnboundGrey{0.55f, 0.55f, 0.55f, 1};

void SetWxText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

// Without a client no option counts as held, so the rows show the exchanged mark and the withdraw
// button stays inert.
bool ServerHolds(int option) {
    RedPacketData* data = RedPacketData::Instance.Get();
    return data && data->IsRedpacketDataContainKey(option);
}

}  // namespace

// ---- one option row ----

void UICahsItem::SetPacket(const ModelRedPacketItem& item, std::function<void(int)> onSelect) {
    packetInfo = item;
    hasPacket = true;
    callback = std::move(onSelect);
    // Listened to from here: the row is a copy made at run time.
    if (engine::Toggle* t = toggle.Get()) {
        // The old listener goes first, so filling the same row again does not leave two listeners
        // that both report the selection.
        t->onValueChanged.RemoveListener(toggleHandle_);
        // The lambda keeps a Ref and resolves it on each change, so an event that comes after the
        // row is gone does nothing.
        engine::Ref<UICahsItem> self(this);
        toggleHandle_ = t->onValueChanged.AddListener([self](bool on) {
            if (UICahsItem* row = self.Get()) row->ToggleClick(on);
        });
    }
    SetWxText(moneyTxt, LocalizeUtil::GetText("rmb_yuan", Format("{0}", item.RMB)));
    SetWxText(condTxt, LocalizeUtil::GetText("need_point", std::to_string(item.AP)));
    if (engine::Text* t = specialTxt.Get()) t->gameObject()->SetActive(item.AP == 0);
    RefreshView();
}

void UICahsItem::RefreshView() {
    if (!hasPacket) return;
    if (engine::GameObject* mark = exchangeImg.Get()) mark->SetActive(!ServerHolds(packetInfo.ID));
}

void UICahsItem::ToggleClick(bool on) {
    if (on && callback) callback(packetInfo.ID);
}

// ---- the view ----

namespace ShopCity {

std::string UICashWithdrawal_wx::BalanceText(int points) {
    const std::string money = LocalizeUtil::GetText("Text_exchange_rmb", Format("{0}", RedPacketData::GetRMB(points)));
    // The colour markup is wrapped first and the size markup goes around it, so both cover the
    // money while the points keep the label's own style.
    const std::string coloured = LocalizeUtil::GetText("Text_color", std::vector<std::string>{"#FFE30E", money});
    return std::to_string(points) + LocalizeUtil::GetText("Text_size", std::vector<std::string>{"30", coloured});
}

void UICashWithdrawal_wx::InitView(ENUM_VIEWS id) {
    InitTitle(id);
    SetWxText(labMyScoreKey, LocalizeUtil::GetText("myscore"));
    SetWxText(labExchangeRecord, LocalizeUtil::GetText("exchange_record"));
    SetWxText(labWithdrawalMethod, LocalizeUtil::GetText("withdrawalMethod"));
    SetWxText(labWeixin, LocalizeUtil::GetText("weixin"));
    SetWxText(labRule, LocalizeUtil::GetText("withdrawl_rule"));
    SetWxText(labWithdrawalNum, LocalizeUtil::GetText("withdrawalNum"));
    SetWxText(labName, CommutilMethod::GetMyName());

    std::vector<ModelRedPacketItem> options;
    RedPacketData* data = RedPacketData::Instance.Get();
    if (const ModelRedPacketItem* seven = data ? data->GetRedPacketData(kSevenDayOption) : nullptr) options.push_back(*seven);
    for (const auto& [option, item] : RedPacketConfig::GetRPItemData()) options.push_back(item);

    engine::GameObject* cell = toggleCell.Get();
    cahsItems.clear();
    if (cell) {
        engine::Ref<UICashWithdrawal_wx> self(this);
        for (const ModelRedPacketItem& item : options) {
            engine::GameObject* row = engine::Instantiate(cell, cell->transform()->parent(), false);
            if (!row) continue;
            row->transform()->SetLocalScale({1, 1, 1});
            row->SetActive(true);
            auto* cahs = row->GetComponent<UICahsItem>();
            if (!cahs) continue;
            cahs->SetPacket(item, [self](int option) {
                if (UICashWithdrawal_wx* view = self.Get()) view->ItemClick(option);
            });
            cahsItems.emplace_back(cahs);
        }
        cell->SetActive(false);
    }
    if (!cahsItems.empty())
        if (engine::Toggle* first = cahsItems.front()->toggle.Get()) {
            // A toggle that is already on would see no change from SetIsOn(true). It is switched
            // off silently first, so that the call reaches ItemClick and sets curSelected: to 7
            // when the server has the seven-day option, else to the first shipped option.
            if (first->isOn()) first->SetIsOnWithoutNotify(false);
            first->SetIsOn(true);
        }
    RefreshView();
}

void UICashWithdrawal_wx::RefreshView() {
    if (RedPacketData::GetIsBindAccount()) {
        if (engine::Text* t = labBind.Get()) {
            t->SetText(LocalizeUtil::GetText("bind"));
            t->color = kBoundGreen;
        }
        if (engine::Button* b = btnBind.Get()) b->interactable = false;
        // With an empty headimgurl the name and the picture stay as they were.
        if (!WechatManager::headimgurl.empty()) {
            SetWxText(labName, CommutilMethod::GetMyName());
            if (engine::Image* head = headIcon.Get())
                AsyncImageDownload::Instance()->SetAsyncImage(WechatManager::headimgurl, head);
        }
    } else {
        if (engine::Text* t = labBind.Get()) {
            t->SetText(LocalizeUtil::GetText("unbuild"));
            t->color = kUnboundGrey;
        }
        if (engine::Button* b = btnBind.Get()) b->interactable = true;
    }
    for (const auto& row : cahsItems)
        if (UICahsItem* item = row.Get()) item->RefreshView();
    SetWxText(labMyScoreValue, BalanceText(CommutilMethod::GetAP()));
    const bool ticketOffer = ServerHolds(RedPacketConfig::TicketOption);
    if (engine::GameObject* t = ticket.Get()) t->SetActive(ticketOffer);
    // The button moves from y -90 to y -250 while the ticket is shown.
    if (engine::Button* b = buttonExchange.Get())
        if (engine::RectTransform* rt = b->gameObject()->rectTransform())
            rt->SetAnchoredPosition({0, ticketOffer ? -250.0f : -90.0f});
    UpdateExchangeButton();
}

void UICashWithdrawal_wx::ItemClick(int id) {
    curSelected = id;
    // The cash picture is hidden for option 1 alone.
    if (engine::Image* cash = xianjin.Get()) cash->gameObject()->SetActive(id != 1);
    UpdateExchangeButton();
}

// Called after a selection, a full refresh and each withdrawal refresh, so the button follows both
// the chosen option and the pending state.
void UICashWithdrawal_wx::UpdateExchangeButton() {
    RedPacketData* data = RedPacketData::Instance.Get();
    const bool pending = data && data->WithdrawalPending();
    if (engine::Button* b = buttonExchange.Get()) b->interactable = ServerHolds(curSelected) && !pending;
}

void UICashWithdrawal_wx::WithdrawalClick() {
    RedPacketData* data = RedPacketData::Instance.Get();
    // Checked again at the click, since the button only reflects the state at its last update.
    if (data && data->WithdrawalPending()) return;
    ViewContoller* layer = ViewContoller::_instance.Get();
    if (!RedPacketData::GetIsBindAccount()) {
        // The callback looks the controller up again when it runs, as the one found above may be
        // gone by then.
        ViewContoller::ShowMessageUI("账号认证提示", "提现现金红包需要先进行账号授权并认证", 26, "", [] {
            if (ViewContoller* l = ViewContoller::_instance.Get()) l->CreateView(ENUM_VIEWS::RedGuide);
        });
        return;
    }
    if (!CommutilMethod::CheckAPIsEnough(curSelected)) {
        ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_exchange_tip"),
                                     LocalizeUtil::GetText("Text_exchange_reason_enough"), 30);
        return;
    }
    if (!layer) return;
    // Both views receive the option under "index"; the condition only decides which of them opens.
    layer->CreateView(CheckPrecondition() ? ENUM_VIEWS::Exchange : ENUM_VIEWS::UIWithdrawCondition,
                      ViewParams{{"index", curSelected}});
}

// Missing data gives false, which sends the player to the conditions view. Option 7 compares the
// current sign-in day with its AdCount: with an AdCount of 7, day 6 fails and day 7 passes. Every
// other option shares one sign-in slot, kSignSlot, and passes once its finished count reaches the
// required count.
bool UICashWithdrawal_wx::CheckPrecondition() const {
    RedPacketData* data = RedPacketData::Instance.Get();
    if (!data) return false;
    if (curSelected == kSevenDayOption) {
        const ModelRedPacketItem* seven = data->GetRedPacketData(kSevenDayOption);
        return seven && DataManager::GetCurSignDay() >= seven->AdCount;
    }
    const SignInfo* slot = data->GetSignInfoByID(kSignSlot);
    return slot && slot->finishSignCount >= slot->signCount;
}

void UICashWithdrawal_wx::ClickBind() {
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->CreateView(ENUM_VIEWS::RedGuide);
}

void UICashWithdrawal_wx::OpenRecord() {
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->CreateView(ENUM_VIEWS::WITH_DRAWAL_RECORD);
}

// The listener holds a plain this, so the Add here and the Remove in OnDisable have to stay
// paired.
void UICashWithdrawal_wx::OnEnable() {
    if (RedPacketData* data = RedPacketData::Instance.Get())
        pendingHandle_ = data->WithdrawalRefresh.Add([this] { UpdateExchangeButton(); });
    // Shown again when a view over it closes: a binding or a withdrawal shows on return.
    if (eNUM_ == ENUM_VIEWS::WITH_DRAWAL) RefreshView();
}

void UICashWithdrawal_wx::OnDisable() {
    if (RedPacketData* data = RedPacketData::Instance.Get()) data->WithdrawalRefresh.Remove(pendingHandle_);
    pendingHandle_ = {};
}

}  // namespace ShopCity
