#pragma once
// The bundle popups sold through the purchase manager: the booster packs (one booster kind
// plus coins) and the starter pack (coins and one of each booster); and the offers that open
// after a won level before the level-clear popup.
#include <functional>
#include <optional>
#include <vector>

#include "engine/Ref.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/AppEventTypes.h"
#include "monetization/PurchasePacks.h"
#include "sdk/StoreSdk.h"
#include "ui/Popup.h"

class PopupBoosterPack : public Popup {
public:
    int boosterPackType = 1;  // a BoosterPackType
    float priceDollar = BoosterPackPriceDollar;
    int rewardBoosterCount = BoosterPackBoosterCount;
    int rewardCoinCount = BoosterPackCoinCount;
    engine::Ref<engine::Image> ImageRewardBoosterType;
    engine::Ref<engine::Text> TextRewardBoosterCount, TextRewardCoinCount, textOldPrice, textRatedPrice, textTitle,
        textNow;
    AppEventEnums::PurchaseReachedStep purchaseReachedStep = AppEventEnums::PurchaseReachedStep::PopupOpened;
    std::optional<sdk::StorePurchase> purchaseEvent;

    const BoosterPackInfo& Info() const;
    void OnPressButtonBuy();
    // event is null for the watched-video unlock.
    void OnPurchaseSuccess(const sdk::StorePurchase* event);
    void OnPurchaseFailed(sdk::StorePurchaseFailure reason);
    void OnEventClose() override;

    template <class F>
    static void DescribeFields(F& f) {
        Popup::DescribeFields(f);
        f.Field("boosterPackType", &PopupBoosterPack::boosterPackType);
        f.Field("priceDollar", &PopupBoosterPack::priceDollar);
        f.Field("rewardBoosterCount", &PopupBoosterPack::rewardBoosterCount);
        f.Field("rewardCoinCount", &PopupBoosterPack::rewardCoinCount);
        f.Field("ImageRewardBoosterType", &PopupBoosterPack::ImageRewardBoosterType);
        f.Field("TextRewardBoosterCount", &PopupBoosterPack::TextRewardBoosterCount);
        f.Field("TextRewardCoinCount", &PopupBoosterPack::TextRewardCoinCount);
        f.Field("textOldPrice", &PopupBoosterPack::textOldPrice);
        f.Field("textRatedPrice", &PopupBoosterPack::textRatedPrice);
        f.Field("textTitle", &PopupBoosterPack::textTitle);
        f.Field("textNow", &PopupBoosterPack::textNow);
        f.Method("OnPressButtonBuy", &PopupBoosterPack::OnPressButtonBuy);
    }

protected:
    void Start() override;
};

class PopupStarterPack : public Popup {
public:
    engine::Ref<engine::Text> textOldPrice, textRatedPrice;
    std::vector<engine::Ref<engine::Text>> textRewardCount;
    std::vector<int> rewardType;  // ServerItemIndex values
    std::vector<int> rewardCount;
    AppEventEnums::PurchaseReachedStep purchaseReachedStep = AppEventEnums::PurchaseReachedStep::PopupOpened;
    std::optional<sdk::StorePurchase> purchaseEvent;

    PopupStarterPack();
    void OnPressButtonBuy();
    void OnPurchaseSuccess(const sdk::StorePurchase& event);
    void OnPurchaseFailed(sdk::StorePurchaseFailure reason);
    void OnEventClose() override;

    template <class F>
    static void DescribeFields(F& f) {
        Popup::DescribeFields(f);
        f.Field("textOldPrice", &PopupStarterPack::textOldPrice);
        f.Field("textRatedPrice", &PopupStarterPack::textRatedPrice);
        f.Field("textRewardCount", &PopupStarterPack::textRewardCount);
        f.Field("rewardType", &PopupStarterPack::rewardType);
        f.Field("rewardCount", &PopupStarterPack::rewardCount);
        f.Method("OnPressButtonBuy", &PopupStarterPack::OnPressButtonBuy);
    }

protected:
    void Start() override;
};

// After a won level: the starter pack when the player now stands at level 2 and never bought
// it, else the VIP window for a non-subscriber after every fifth level. True when one opened:
// then runs once it closes; false leaves then to the caller.
bool OpenPurchaseOfferAfterWin(int currentLevel, int lastPlayedLevel, std::function<void()> then);
