#pragma once
// The bundle popups sold through the purchase manager: the booster packs (one booster kind
// plus coins), the starter pack (coins and one of each booster) and the seasonal pack with its
// countdown; and the offers that open after a won level before the level-clear popup.
#include <functional>
#include <optional>
#include <vector>

#include "core/model/BoosterType.h"
#include "engine/Ref.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/platform/DateTime.h"
#include "engine/ui/Text.h"
#include "monetization/AppEventTypes.h"
#include "monetization/PeriodEventData.h"
#include "monetization/PurchasePacks.h"
#include "sdk/StoreSdk.h"
#include "ui/Popup.h"

class ShopCoinCell;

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


    // Opens the in-level store of the booster as the pack closes; app/ fills it with the
    // screens' store. Empty: no store follows.
    static inline std::function<void(BoosterType)> openItemStore;

    const BoosterPackInfo& Info() const;
    void OnPressButtonBuy();
    // Asks for a rewarded video toward the pack; only the video's completion counts it.
    void WatchAdsToUnlock();
    // One more watched video; at the need the pack is granted as by a purchase, without a
    // payment.
    void PurchaseCompleted();
    // The watched-video control's cell: its label shows "(watched/needed)" for the pack's
    // product. Null when the template has none.
    ShopCoinCell* VideoCell() const;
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
        f.Method("WatchAdsToUnlock", &PopupBoosterPack::WatchAdsToUnlock);
    }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SendAppEventPurchaseFunnel(int beforeCoin, AppEventEnums::PurchaseReachedStep step);
    engine::DateTime openedAt_;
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

private:
    void SendAppEventPurchaseFunnel(int beforeCoin, AppEventEnums::PurchaseReachedStep step);
    engine::DateTime openedAt_;
};

class PopupPeriodEventPack : public Popup {
public:
    int periodEventType = static_cast<int>(PeriodEvent::Christmas);  // a PeriodEvent
    float priceDollarForLog = SeasonalPackPriceDollar;
    int discountRate = 60;  // percent
    std::vector<int> rewardBoosterType;  // ServerItemIndex values
    std::vector<int> rewardBoosterCount;
    int rewardCoinCount = 0;
    std::vector<engine::Ref<engine::Image>> ImageRewardBoosterType;
    std::vector<engine::Ref<engine::Text>> TextRewardBoosterCount;
    engine::Ref<engine::Text> TextRewardCoinCount, TextRemainTime, TextOldPrice, TextRatedPrice, TextDiscountRate;
    engine::DateTime endDateTime;
    AppEventEnums::PurchaseReachedStep purchaseReachedStep = AppEventEnums::PurchaseReachedStep::PopupOpened;
    std::optional<sdk::StorePurchase> purchaseEvent;

    PeriodEvent Event() const { return static_cast<PeriodEvent>(periodEventType); }
    // The seasonal product; it lies past the product table, so the store never sells it.
    IAPManager::StoreProductType StoreProduct() const { return IAPManager::StoreProductType::PeriodEventChristmasPack; }
    void OnPressButtonBuy();
    void OnPurchaseSuccess(const sdk::StorePurchase& event);
    void OnPurchaseFailed(sdk::StorePurchaseFailure reason);
    // What the pack brings: its boosters, then its coins.
    std::vector<PackReward> Contents() const;
    // The grant of a payment delivered after the pack has closed: the contents it shows now.
    IAPManager::SuccessCallback DeliveredGrant() const;
    void OnEventClose() override;
    // The countdown's text now: whole seconds to the end, never below 0.
    std::string RemainTimeText() const;

    template <class F>
    static void DescribeFields(F& f) {
        Popup::DescribeFields(f);
        f.Field("periodEventType", &PopupPeriodEventPack::periodEventType);
        f.Field("priceDollarForLog", &PopupPeriodEventPack::priceDollarForLog);
        f.Field("discountRate", &PopupPeriodEventPack::discountRate);
        f.Field("rewardBoosterType", &PopupPeriodEventPack::rewardBoosterType);
        f.Field("rewardBoosterCount", &PopupPeriodEventPack::rewardBoosterCount);
        f.Field("rewardCoinCount", &PopupPeriodEventPack::rewardCoinCount);
        f.Field("ImageRewardBoosterType", &PopupPeriodEventPack::ImageRewardBoosterType);
        f.Field("TextRewardBoosterCount", &PopupPeriodEventPack::TextRewardBoosterCount);
        f.Field("TextRewardCoinCount", &PopupPeriodEventPack::TextRewardCoinCount);
        f.Field("TextRemainTime", &PopupPeriodEventPack::TextRemainTime);
        f.Field("TextOldPrice", &PopupPeriodEventPack::TextOldPrice);
        f.Field("TextRatedPrice", &PopupPeriodEventPack::TextRatedPrice);
        f.Field("TextDiscountRate", &PopupPeriodEventPack::TextDiscountRate);
        f.Method("OnPressButtonBuy", &PopupPeriodEventPack::OnPressButtonBuy);
    }

protected:
    void Start() override;
    void Update() override;

private:
    void SendAppEventPurchaseFunnel(int beforeCoin, AppEventEnums::PurchaseReachedStep step);
    engine::DateTime openedAt_;
};

// The seasonal pack's "before" price: the currency code, a blank and the price undiscounted.
// None for a rate that leaves nothing to divide by (100) or is no discount rate at all.
std::optional<std::string> PeriodEventOldPriceText(const sdk::StoreProduct& product, int discountRate);

// After a won level: the starter pack when the player now stands at level 2 and never bought
// it, else the VIP window for a non-subscriber after every fifth level. True when one opened:
// then runs once it closes; false leaves then to the caller.
bool OpenPurchaseOfferAfterWin(int currentLevel, int lastPlayedLevel, std::function<void()> then);
