#pragma once
// The Chinese mode's withdrawal confirmation (Exchange 10): the chosen amount and the charge;
// its button sends the WeChat withdrawal once the exchange condition holds, else says why.
#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UIRedExchange : public UIBaseView {
public:
    engine::Ref<engine::Text> textMoney;
    engine::Ref<engine::Text> textCharge;
    engine::Ref<engine::Image> imageCoin;
    int currentIndex = 0;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id, const ViewParams& params) override;
    void OnBtnExchangeEvent();
    void OnBtnRuleEvent();
    // The amount the confirmation names: the shipped option's, or for the server-only
    // seven-day option the server's.
    static double AmountOf(int option);

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("textMoney", &UIRedExchange::textMoney);
        f.Field("textCharge", &UIRedExchange::textCharge);
        f.Field("imageCoin", &UIRedExchange::imageCoin);
        f.Method("OnBtnExchangeEvent", &UIRedExchange::OnBtnExchangeEvent);
        f.Method("OnBtnRuleEvent", &UIRedExchange::OnBtnRuleEvent);
    }
};
