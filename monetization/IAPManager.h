#pragma once
// The purchase manager: defines the fixed product table with the store, starts a purchase for
// the popup that asks and hands the outcome back to it, and answers whether the VIP
// subscription is owned.
//
// Every purchase the store reports is granted by its product id, whatever path delivered it
// (the popup that started it, or the store at start-up with one an earlier run left
// unfinished), and is completed with the store only once the grant is saved. The transaction
// id is stored with the grant in the same save, so a purchase the store reports again after a
// crash between the two is completed without a second grant.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/MonoSingleton.h"
#include "core/PacketDataSpec.h"
#include "engine/Ref.h"
#include "sdk/StoreSdk.h"

class IAPManager : public MonoSingleton<IAPManager>, public sdk::StoreListener {
public:
    enum class StoreProductType : int {
        Coin1 = 0,
        Coin2 = 1,
        Coin3 = 2,
        Coin4 = 3,
        Coin5 = 4,
        StarterPack = 5,
        BoosterPackBomb = 6,
        BoosterPackHBomb = 7,
        BoosterPackHammer = 8,
        BoosterPackVBomb = 9,
        Vip = 10,
        PeriodEventChristmasPack = 11,
    };
    static const char* StoreProductTypeName(StoreProductType type);

    static constexpr int ProductCount = 11;
    static constexpr const char* SubscriptionId = "ziv.oze.dur";
    static inline const std::array<std::string, ProductCount> productIds = {
        "com.tessaly.poe",      "com.tessaly.boe", "com.tessaly.soe", "com.tessaly.box",
        "com.tessaly.coe",      "com.tessaly.novicepack", "com.tessaly.cb", "com.tessaly.hor",
        "com.tessaly.mw",       "com.tessaly.ver", "ziv.oze.dur",
    };
    // The id of a product index; none past the table (the seasonal pack has no product).
    static std::optional<std::string> ProductId(int storeIdIndex);
    // A restore found the subscription: the subscription window checks its day again. The
    // window sits above the store, so app/ fills this; empty, a restore only restores.
    static inline std::function<void()> subscriptionRestored;
    // The index of a product id, -1 for an id of no product.
    static int ProductIndex(const std::string& productId);

    using SuccessCallback = std::function<void(const sdk::StorePurchase& event)>;
    using FailCallback = std::function<void(sdk::StorePurchaseFailure reason)>;
    // What a purchase delivered without the popup that asked for it grants, by product.
    using Grant = std::function<void(StoreProductType type)>;

    bool IOSCanMakePayments = true;
    bool IsStoreInitialized = false;

    // None while the store is not initialised or for an index past the table.
    std::optional<sdk::StoreProduct> GetProduct(int storeIdIndex) const;
    // False, with nothing else done, while the store is not initialised or for an index past
    // the table; otherwise keeps the pair (replacing the earlier one) and starts the purchase.
    bool BuyProduct(int storeIdIndex, SuccessCallback success, FailCallback fail);
    bool BuyProduct(const std::string& productId, SuccessCallback success, FailCallback fail);
    bool BuyVip(SuccessCallback success, FailCallback fail);
    // Starts the purchase of a product for a popup. While the popup lives, its handlers
    // answer (onSuccess(popup, event), onFailed(popup, reason)); a payment delivered after it
    // has gone is granted by `delivered`, by default as a purchase no popup waits for. False
    // when the purchase did not start.
    template <class P, class Success, class Failure>
    bool BuyForPopup(P* popup, int storeIdIndex, Success onSuccess, Failure onFailed,
                     SuccessCallback delivered = &IAPManager::GrantWithoutPopup) {
        engine::Ref<P> self = popup;
        return BuyProduct(
            storeIdIndex,
            [self, onSuccess, delivered](const sdk::StorePurchase& e) {
                if (P* p = self.Get()) onSuccess(*p, e);
                else if (delivered) delivered(e);
            },
            [self, onFailed](sdk::StorePurchaseFailure r) {
                if (P* p = self.Get()) onFailed(*p, r);
            });
    }
    // The default contents of the purchased product (DefaultDeliveryGrant of its index).
    static void GrantWithoutPopup(const sdk::StorePurchase& event);
    bool IsInitialized() const;
    // Owned while the store reports a receipt for a subscription product. The receipt is not
    // checked here: a phone build checks it on a server before trusting it.
    bool isSubscribedOwned() const;
    void RestorePurchases();
    static std::string GetPrettyLocalizedPriceString(const std::string& localizedPriceString);

    // The purchase records of one paid purchase: pay count, total dollars, last pay time, saved.
    static void RecordPayment(float priceDollar);
    // The grant for purchases delivered with no popup waiting for them (set by app wiring; the
    // default grants the coin packages, the packs' default contents and records the payment).
    static void SetDeliveryGrant(Grant grant) { deliveryGrant_ = std::move(grant); }
    static void DefaultDeliveryGrant(StoreProductType type);
    // The dollar price logged for a product: the coin row's price or the pack's logged price.
    static float PriceDollar(StoreProductType type);
    // The coin products sell the coin table's rows in table order (hidden rows keep their
    // product): the row of a coin product, and the coin product of a row (-1 for none).
    static const PacketDataSpecCoin* CoinRowOfProduct(int productIndex);
    static int CoinProductOfRow(int lid);
    // Whether a transaction was granted already (kept in the persistent store).
    static bool WasGranted(const std::string& transactionId);

    // Store listener.
    void OnInitialized() override;
    void OnInitializeFailed(sdk::StoreInitFailure reason) override;
    sdk::StoreProcessResult ProcessPurchase(const sdk::StorePurchase& event) override;
    void OnPurchaseFailed(const std::string& productId, sdk::StorePurchaseFailure reason) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    SuccessCallback actionPurchaseSuccess;
    FailCallback actionPurchaseFail;
    // The product the kept pair belongs to: only its purchase goes to the popup's callback.
    std::string waitingProductId_;
    static inline Grant deliveryGrant_;
};

// Rewarded videos that earn a product instead of paying for it.
class RechargeManager : public MonoSingleton<RechargeManager> {
public:
    static int GetNeedWatchCount(IAPManager::StoreProductType productType);
    static int GetAlreadyWatchCount(IAPManager::StoreProductType productType);
    // Counts one more watched video; true (and the count back to 0) when it reaches the need.
    static bool IsReach(IAPManager::StoreProductType productType);
};
