/*
 * Confirms one withdrawal option. InitView stores the option passed as "index" and shows its
 * amount and charge; OnBtnExchangeEvent later sends that stored index, so InitView has to run
 * first.
 */
#include "redpacket/UIRedExchange.h"

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "redpacket/CommutilMethod.h"
#include "redpacket/RedPacketConfig.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(UIRedExchange);

double UIRedExchange::AmountOf(int option) {
    const auto& shipped = RedPacketConfig::GetRPItemData();
    // The shipped table wins when both sources know the option; one known to neither gives 0.
    if (auto it = shipped.find(option); it != shipped.end()) return it->second.RMB;
    RedPacketData* data = RedPacketData::Instance.Get();
    const ModelRedPacketItem* server = data ? data->GetRedPacketData(option) : nullptr;
    return server ? server->RMB : 0;
}

void UIRedExchange::InitView(ENUM_VIEWS id, const ViewParams& params) {
    UIBaseView::InitView(id);
    // A missing "index" falls back to option 0.
    currentIndex = ParamInt(params, "index").value_or(0);
    if (engine::Text* t = textMoney.Get())
        t->SetText(LocalizeUtil::GetText("Text_exchange_selected_rmb", Format("{0}", AmountOf(currentIndex))));
    if (engine::Text* t = textCharge.Get()) t->SetText(RedPacketData::GetCharge());
}

void UIRedExchange::OnBtnExchangeEvent() {
    // A refusal leaves the view open so the player can try again; otherwise it closes after the
    // request.
    if (!CommutilMethod::CheckExchangeCondition()) {
        ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_exchange_tip"),
                                     LocalizeUtil::GetText("Text_exchange_reason_coin"), 30);
        return;
    }
    if (RedPacketData* data = RedPacketData::Instance.Get()) data->SendPlayerExchangeRequest(currentIndex);
    CloseView();
}

void UIRedExchange::OnBtnRuleEvent() {
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->CreateView(ENUM_VIEWS::RedRuleView);
}
