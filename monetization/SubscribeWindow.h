#pragma once
// The VIP subscription window: sells the subscription and, for a subscriber, pays the daily
// reward once per day of the network-derived clock.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/ServerItemIndex.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "sdk/StoreSdk.h"
#include "ui/Popup.h"

class SubscribeWindow : public Popup {
public:
    engine::Ref<engine::Text> TitleText, RemoveAdText, InfoText, BuyText, RestoreText, RuleText, PolicyText,
        AgreementText;
    std::vector<engine::Ref<engine::Text>> rewardTextList;
    engine::Ref<engine::GameObject> rotateImg;
    // The pop-in of the collected reward: copies of rewardItem (an image with a child "Text")
    // at posList under reawrdContainer, one every delayTime seconds.
    std::vector<std::string> rewardImg;
    engine::Ref<engine::GameObject> rewardItem;
    engine::Ref<engine::GameObject> liziEffect;
    std::vector<engine::Vector2> posList;
    engine::Ref<engine::GameObject> reawrdContainer;
    float delayTime = 0.8f;
    float priceDollarForLog = 9.99f;
    bool isRewardBtnCanClick = false;
    std::optional<sdk::StorePurchase> purchaseEvent;

    std::vector<ServerItemIndex> rewardKeyList{ServerItemIndex::Coin, ServerItemIndex::BoosterVBomb,
                                               ServerItemIndex::BoosterHBomb, ServerItemIndex::BoosterCandyPack,
                                               ServerItemIndex::BoosterHammer};
    std::vector<int> rewardNumList{30, 1, 1, 1, 1};
    std::vector<std::string> nameStrList{"GoldType", "BoosterTitle4", "BoosterTitle3", "BoosterTitle1", "BoosterTitle0"};

    static inline engine::Ref<SubscribeWindow> instance;
    // Starts a network time sync (the data manager calls UpdateButtonState when the clock
    // moved); tests replace it.
    static inline std::function<void()> startTimeSync;

    static constexpr const char* TemplatePath = "Prefabs/PopopVip";
    // Shows the window over the popups (the popup layer refuses its type, so it is shown
    // beside the stack); the open window when there is one; null when the template is missing.
    // onClose runs once when the window closes.
    static SubscribeWindow* Show(std::function<void()> onClose = nullptr);

    // Refreshes the open window's button; nothing when no window is open.
    static void UpdateButtonState();
    // Runs the open window's day check; nothing when no window is open.
    static void SynTimeLegal();

    void InitUI();
    void ButtonBuy();
    void Restore();
    void ClickPolicy();
    void ClickAgreement();
    void CloseButton() { OnEventClose(); }
    void OnEventClose() override;
    void OnPurchaseSuccess(const sdk::StorePurchase& event);
    void OnPurchaseFailed(sdk::StorePurchaseFailure reason);

    template <class F>
    static void DescribeFields(F& f) {
        Popup::DescribeFields(f);
        f.Field("TitleText", &SubscribeWindow::TitleText);
        f.Field("RemoveAdText", &SubscribeWindow::RemoveAdText);
        f.Field("InfoText", &SubscribeWindow::InfoText);
        f.Field("BuyText", &SubscribeWindow::BuyText);
        f.Field("RestoreText", &SubscribeWindow::RestoreText);
        f.Field("RuleText", &SubscribeWindow::RuleText);
        f.Field("PolicyText", &SubscribeWindow::PolicyText);
        f.Field("AgreementText", &SubscribeWindow::AgreementText);
        f.Field("rewardTextList", &SubscribeWindow::rewardTextList);
        f.Field("rotateImg", &SubscribeWindow::rotateImg);
        f.Field("rewardImg", &SubscribeWindow::rewardImg);
        f.Field("rewardItem", &SubscribeWindow::rewardItem);
        f.Field("liziEffect", &SubscribeWindow::liziEffect);
        f.Field("posList", &SubscribeWindow::posList);
        f.Field("reawrdContainer", &SubscribeWindow::reawrdContainer);
        f.Field("delayTime", &SubscribeWindow::delayTime);
        f.Field("priceDollarForLog", &SubscribeWindow::priceDollarForLog);
        f.Method("ButtonBuy", &SubscribeWindow::ButtonBuy);
        f.Method("Restore", &SubscribeWindow::Restore);
        f.Method("ClickPolicy", &SubscribeWindow::ClickPolicy);
        f.Method("ClickAgreement", &SubscribeWindow::ClickAgreement);
        f.Method("CloseButton", &SubscribeWindow::CloseButton);
    }

protected:
    void Start() override;
    void OnDisable() override;

private:
    void DayCheck();
    void ButtonState();
    void CollectReward();
    engine::Routine PopIn(int index, bool last);
    engine::Tween spin_;
    std::function<void()> onClose_;
};
