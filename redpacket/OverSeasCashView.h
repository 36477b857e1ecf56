#pragma once
// The overseas cash-out view (WITH_DRAWAL 3): the three shipped amounts with the points each
// needs, the two payment methods, the balance, and the withdraw button that opens the e-mail
// form (ExchangeAmazon 44) for the chosen amount and method. Whether an amount is offered is
// the server's option table: one it does not offer (or whose count is used up) wears the
// exchanged mark. The withdraw button is inert while a withdrawal is on its way.
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class Button;
class Image;
struct Sprite;
class Text;
}  // namespace engine

class OverSeasCashView : public UIBaseView {
public:
    // The colours of the selected and the other amount labels.
    static constexpr float kSelectedRgb[3] = {240, 121, 42};
    static constexpr float kNormalRgb[3] = {73, 61, 38};
    // The payment methods' "way" codes: first and second method.
    static constexpr int kFirstWay = 3;
    static constexpr int kSecondWay = 4;

    std::vector<engine::Ref<engine::Image>> imgSelectList;
    std::vector<engine::Ref<engine::Text>> labMoneyList;
    std::vector<engine::Ref<engine::Text>> labCondList;
    std::vector<engine::Ref<engine::GameObject>> exchargeLabList;
    std::vector<engine::Ref<engine::Image>> methodImgList;
    // The methods' names: the texts "cashout_way_3" and "cashout_way_4".
    std::vector<engine::Ref<engine::Text>> labMethodList;
    std::shared_ptr<const engine::Sprite> select;
    std::shared_ptr<const engine::Sprite> normal;
    std::shared_ptr<const engine::Sprite> select2;
    std::shared_ptr<const engine::Sprite> normal2;
    engine::Ref<engine::GameObject> ticketGetObj;
    engine::Ref<engine::Text> labMyScore;
    engine::Ref<engine::Text> labMyScoreValue;
    engine::Ref<engine::Text> labCashout;
    engine::Ref<engine::Text> labCashoutNow;
    engine::Ref<engine::Text> labTip;
    engine::Ref<engine::Text> labTicketTip;
    engine::Ref<engine::Button> btnWithdrawal;
    int curSelected = 0;
    int defalutSelected = 0;
    // Points labels are recoloured only below ONE_YUAN_INDEX - 1.
    int ONE_YUAN_INDEX = 5;
    int withdrwalType = kFirstWay;
    std::string cashSecondNum;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;
    void ItemClick(int index);
    void MethodClick(int index);
    void WithdrawalClick();
    void RefreshView() override;

    // Whether the server offers the option now: in its table with a count left.
    static bool IsOffered(int option);

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("imgSelectList", &OverSeasCashView::imgSelectList);
        f.Field("labMoneyList", &OverSeasCashView::labMoneyList);
        f.Field("labCondList", &OverSeasCashView::labCondList);
        f.Field("exchargeLabList", &OverSeasCashView::exchargeLabList);
        f.Field("methodImgList", &OverSeasCashView::methodImgList);
        f.Field("labMethodList", &OverSeasCashView::labMethodList);
        f.Field("select", &OverSeasCashView::select);
        f.Field("normal", &OverSeasCashView::normal);
        f.Field("select2", &OverSeasCashView::select2);
        f.Field("normal2", &OverSeasCashView::normal2);
        f.Field("ticketGetObj", &OverSeasCashView::ticketGetObj);
        f.Field("labMyScore", &OverSeasCashView::labMyScore);
        f.Field("labMyScoreValue", &OverSeasCashView::labMyScoreValue);
        f.Field("labCashout", &OverSeasCashView::labCashout);
        f.Field("labCashoutNow", &OverSeasCashView::labCashoutNow);
        f.Field("labTip", &OverSeasCashView::labTip);
        f.Field("labTicketTip", &OverSeasCashView::labTicketTip);
        f.Field("btnWithdrawal", &OverSeasCashView::btnWithdrawal);
        f.Field("defalutSelected", &OverSeasCashView::defalutSelected);
        f.Method("ItemClick", &OverSeasCashView::ItemClick);
        f.Method("MethodClick", &OverSeasCashView::MethodClick);
        f.Method("WithdrawalClick", &OverSeasCashView::WithdrawalClick);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateWithdrawButton();
    engine::EventHandle pendingHandle_;
};
