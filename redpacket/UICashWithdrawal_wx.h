#pragma once
// The Chinese mode's cash-out view (WITH_DRAWAL 3): the balance, the bound WeChat account,
// one toggle row per withdrawal option (the server's seven-day option 7 first when it has
// one, then the shipped options), the withdraw button and the records button. A withdrawal
// needs, in order, a bound account, the option's points, its sign-in condition (else the
// conditions view 43) and the exchange condition (the confirmation view 10). The withdraw
// button is inert while a withdrawal is on its way.
#include <functional>
#include <vector>

#include "core/model/ModelRedPacketItem.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Toggle;
}  // namespace engine

// One option row: its amount, the points it needs, the exchanged mark when the server does
// not hold the option, and the free-option tag.
class UICahsItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> moneyTxt;
    engine::Ref<engine::Text> condTxt;
    engine::Ref<engine::Text> specialTxt;
    engine::Ref<engine::GameObject> exchangeImg;
    engine::Ref<engine::Toggle> toggle;
    ModelRedPacketItem packetInfo;
    bool hasPacket = false;
    std::function<void(int)> callback;

    void SetPacket(const ModelRedPacketItem& item, std::function<void(int)> onSelect);
    void RefreshView();
    void ToggleClick(bool on);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("moneyTxt", &UICahsItem::moneyTxt);
        f.Field("condTxt", &UICahsItem::condTxt);
        f.Field("specialTxt", &UICahsItem::specialTxt);
        f.Field("exchangeImg", &UICahsItem::exchangeImg);
        f.Field("toggle", &UICahsItem::toggle);
        f.Method("ToggleClick", &UICahsItem::ToggleClick);
    }

private:
    engine::EventHandle toggleHandle_;
};

namespace ShopCity {

class UICashWithdrawal_wx : public UIBaseView {
public:
    static constexpr int kSevenDayOption = 7;
    static constexpr int kSignSlot = 60101;

    engine::Ref<engine::Text> labMyScoreKey;
    engine::Ref<engine::Text> labMyScoreValue;
    engine::Ref<engine::Text> labExchangeRecord;
    engine::Ref<engine::Text> labWithdrawalMethod;
    engine::Ref<engine::Text> labWeixin;
    engine::Ref<engine::Text> labName;
    engine::Ref<engine::Text> labBind;
    engine::Ref<engine::Text> labRule;
    engine::Ref<engine::Text> labWithdrawalNum;
    engine::Ref<engine::Text> labAction;
    engine::Ref<engine::Image> headIcon;
    engine::Ref<engine::Image> xianjin;
    engine::Ref<engine::Button> buttonExchange;
    engine::Ref<engine::Button> btnBind;
    engine::Ref<engine::GameObject> ticket;
    engine::Ref<engine::GameObject> toggleCell;
    int curSelected = 0;
    std::vector<engine::Ref<UICahsItem>> cahsItems;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;
    void InitView(ENUM_VIEWS id, const ViewParams&) override { InitView(id); }
    void RefreshView() override;
    void ItemClick(int id);
    void ClickBind();
    void OpenRecord();
    void WithdrawalClick();
    bool CheckPrecondition() const;
    // The balance text: the points, then the money in size-30 "#FFE30E" markup.
    static std::string BalanceText(int points);

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("labMyScoreKey", &UICashWithdrawal_wx::labMyScoreKey);
        f.Field("labMyScoreValue", &UICashWithdrawal_wx::labMyScoreValue);
        f.Field("labExchangeRecord", &UICashWithdrawal_wx::labExchangeRecord);
        f.Field("labWithdrawalMethod", &UICashWithdrawal_wx::labWithdrawalMethod);
        f.Field("labWeixin", &UICashWithdrawal_wx::labWeixin);
        f.Field("labName", &UICashWithdrawal_wx::labName);
        f.Field("labBind", &UICashWithdrawal_wx::labBind);
        f.Field("labRule", &UICashWithdrawal_wx::labRule);
        f.Field("labWithdrawalNum", &UICashWithdrawal_wx::labWithdrawalNum);
        f.Field("labAction", &UICashWithdrawal_wx::labAction);
        f.Field("headIcon", &UICashWithdrawal_wx::headIcon);
        f.Field("xianjin", &UICashWithdrawal_wx::xianjin);
        f.Field("buttonExchange", &UICashWithdrawal_wx::buttonExchange);
        f.Field("btnBind", &UICashWithdrawal_wx::btnBind);
        f.Field("ticket", &UICashWithdrawal_wx::ticket);
        f.Field("toggleCell", &UICashWithdrawal_wx::toggleCell);
        f.Method("ClickBind", &UICashWithdrawal_wx::ClickBind);
        f.Method("OpenRecord", &UICashWithdrawal_wx::OpenRecord);
        f.Method("WithdrawalClick", &UICashWithdrawal_wx::WithdrawalClick);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateExchangeButton();
    engine::EventHandle pendingHandle_;
};

}  // namespace ShopCity
