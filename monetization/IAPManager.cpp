/*
 * Sells products through the store SDK, marks granted transactions so that a repeated delivery
 * gives nothing more, and counts watched videos toward unlocks. BuyProduct refuses until
 * OnInitialized has run; then it stores the caller's callbacks and the product id it waits for,
 * and the store answers through ProcessPurchase or OnPurchaseFailed. A purchase nobody waits for
 * goes to deliveryGrant_ or DefaultDeliveryGrant instead. The index in productIds doubles as the
 * StoreProductType value, so both orders must agree.
 */
#include "monetization/IAPManager.h"

#include <cctype>

#include "core/PlayerDataManager.h"
#include "core/ServerDataTable.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/PurchasePacks.h"
#include "monetization/ServicePopups.h"

using engine::PlayerPrefs;

namespace {

std::string GrantedKey(const std::string& transactionId) { return "IAP_Granted_" + transactionId; }

const PacketDataSpecCoin* ShownCoinRow(int product) { return IAPManager::CoinRowOfProduct(product); }

}  // namespace

// The position in the list must match the enum value: 6 gives BoosterPackBomb, while -1 or 12
// gives None. WatchKey builds stored keys from these names, so a renamed entry loses the count
// saved under the old one.
const char* IAPManager::StoreProductTypeName(StoreProductType type) {
    static const char* const names[] = {"Coin1",           "Coin2",            "Coin3",
                                        "Coin4",           "Coin5",            "StarterPack",
                                        "BoosterPackBomb", "BoosterPackHBomb", "BoosterPackHammer",
                                        "BoosterPackVBomb", "Vip",             "PeriodEventChristmasPack"};
    int i = static_cast<int>(type);
    return i >= 0 && i < 12 ? names[i] : "None";
}

std::optional<std::string> IAPManager::ProductId(int storeIdIndex) {
    if (storeIdIndex < 0 || storeIdIndex >= ProductCount) return std::nullopt;
    return productIds[static_cast<size_t>(storeIdIndex)];
}

int IAPManager::ProductIndex(const std::string& productId) {
    for (int i = 0; i < ProductCount; ++i)
        if (productIds[static_cast<size_t>(i)] == productId) return i;
    return -1;
}

// Coin products carry no row id; product n takes the row at position n of the table's iteration
// order, so product 2 gets the third row. Null when the table has too few rows.
const PacketDataSpecCoin* IAPManager::CoinRowOfProduct(int productIndex) {
    if (productIndex < 0 || productIndex > static_cast<int>(StoreProductType::Coin5)) return nullptr;
    int k = 0;
    for (const auto& [lid, row] : ServerDataTable::Instance()->m_dicTableCoin)
        if (k++ == productIndex) return &row;
    return nullptr;
}

// The inverse of CoinRowOfProduct. A row past the position of Coin5 has no coin product and gives
// -1, as does an unknown lid.
int IAPManager::CoinProductOfRow(int lid) {
    int k = 0;
    for (const auto& [rowLid, row] : ServerDataTable::Instance()->m_dicTableCoin) {
        if (rowLid == lid) return k <= static_cast<int>(StoreProductType::Coin5) ? k : -1;
        ++k;
    }
    return -1;
}

void IAPManager::Awake() {
    MonoSingleton<IAPManager>::Awake();
    // Held by the first-load scene from start-up, so that a purchase an earlier run left
    // unfinished is delivered and granted before any shop opens.
    engine::Object::DontDestroyOnLoad(gameObject());
    engine::Log::Info("IAPManager 01");
    std::vector<sdk::StoreProductDefinition> products;
    for (const auto& id : productIds)
        products.push_back({id, id == SubscriptionId ? sdk::StoreProductKind::Subscription
                                                     : sdk::StoreProductKind::Consumable});
    engine::Log::Info("IAPManager 03");
    sdk::StoreSdk::Current().Initialize(products, this);
    engine::Log::Info("IAPManager 04");
}

// Awake handed this object to the store as its listener; it is withdrawn here so that no store
// callback reaches a destroyed manager.
void IAPManager::OnDestroy() { sdk::StoreSdk::Current().SetListener(nullptr); }

bool IAPManager::IsInitialized() const { return IsStoreInitialized && sdk::StoreSdk::Current().IsReady(); }

std::optional<sdk::StoreProduct> IAPManager::GetProduct(int storeIdIndex) const {
    if (!IsInitialized()) return std::nullopt;
    std::optional<std::string> id = ProductId(storeIdIndex);
    if (!id) return std::nullopt;
    return sdk::StoreSdk::Current().GetProduct(*id);
}

bool IAPManager::BuyProduct(int storeIdIndex, SuccessCallback success, FailCallback fail) {
    std::optional<std::string> id = ProductId(storeIdIndex);
    if (!id) return false;
    return BuyProduct(*id, std::move(success), std::move(fail));
}

bool IAPManager::BuyProduct(const std::string& productId, SuccessCallback success, FailCallback fail) {
    if (!IsInitialized()) return false;
    // The callbacks and the id are stored before the purchase starts, so they are in place even if
    // the store answers before InitiatePurchase returns. A new purchase replaces those of an
    // earlier one.
    actionPurchaseSuccess = std::move(success);
    actionPurchaseFail = std::move(fail);
    waitingProductId_ = productId;
    return sdk::StoreSdk::Current().InitiatePurchase(productId);
}

bool IAPManager::BuyVip(SuccessCallback success, FailCallback fail) {
    // Buys the last entry of productIds, so an id appended to that list would change what this
    // sells.
    return BuyProduct(ProductCount - 1, std::move(success), std::move(fail));
}

bool IAPManager::isSubscribedOwned() const {
    if (!IsInitialized()) return false;
    for (const auto& p : sdk::StoreSdk::Current().Products())
        if (p.definition.kind == sdk::StoreProductKind::Subscription && p.hasReceipt) return true;
    return false;
}

void IAPManager::RestorePurchases() {
    if (!IsInitialized()) {
        engine::Log::Info("Couldn't restore IAP purchases: In-App Purchasing is not initialized.");
        return;
    }
    sdk::StoreSdk::Current().RestoreTransactions([](bool) {
        // The reply may come after the manager is gone, so it is looked up again. The SDK's own
        // result is ignored; an owned subscription receipt decides.
        if (IAPManager* m = IAPManager::instance.Get(); m && m->isSubscribedOwned() && subscriptionRestored)
            subscriptionRestored();
    });
}

// Puts a space after a one-byte currency sign: "$4.99" becomes "$ 4.99". Text that starts with a
// digit, or whose second byte is no digit, such as "US$4.99", comes back as it is.
std::string IAPManager::GetPrettyLocalizedPriceString(const std::string& text) {
    if (text.size() < 2) return text;
    if (std::isdigit(static_cast<unsigned char>(text[0]))) return text;
    if (!std::isdigit(static_cast<unsigned char>(text[1]))) return text;
    return text.substr(0, 1) + " " + text.substr(1);
}

void IAPManager::OnInitialized() {
    // Must come before RestorePurchases, which gives up while IsInitialized is false.
    IsStoreInitialized = true;
    engine::Log::Info("IAPManager OnInitialized");
    RestorePurchases();
}

void IAPManager::OnInitializeFailed(sdk::StoreInitFailure reason) {
    engine::Log::Info(std::string("IAPManager OnInitializeFailed:") + sdk::StoreInitFailureName(reason));
    if (!actionPurchaseFail) return;
    switch (reason) {
        case sdk::StoreInitFailure::PurchasingUnavailable:
            actionPurchaseFail(sdk::StorePurchaseFailure::PurchasingUnavailable);
            break;
        case sdk::StoreInitFailure::NoProductsAvailable:
            actionPurchaseFail(sdk::StorePurchaseFailure::ProductUnavailable);
            break;
        default: actionPurchaseFail(sdk::StorePurchaseFailure::Unknown); break;
    }
}

// An empty id cannot tell one purchase from another, so it never counts as granted.
bool IAPManager::WasGranted(const std::string& transactionId) {
    return !transactionId.empty() && PlayerPrefs::GetInt(GrantedKey(transactionId), 0) != 0;
}

sdk::StoreProcessResult IAPManager::ProcessPurchase(const sdk::StorePurchase& event) {
    int index = ProductIndex(event.productId);
    if (index < 0) {
        // Nothing of ours to grant; left unfinished rather than consumed.
        engine::Log::Error("IAPManager: purchase of an unknown product " + event.productId);
        return sdk::StoreProcessResult::Pending;
    }
    if (WasGranted(event.transactionId)) return sdk::StoreProcessResult::Complete;
    // The mark goes into the store before the grant, so the grant's own save carries both.
    if (!event.transactionId.empty()) PlayerPrefs::SetInt(GrantedKey(event.transactionId), 1);
    if (actionPurchaseSuccess && event.productId == waitingProductId_) {
        // Once: a later delivery of another transaction is not this popup's.
        SuccessCallback success = actionPurchaseSuccess;
        // Cleared before the call, which goes through a copy: the callback may start another
        // purchase, and that sets both members anew.
        waitingProductId_.clear();
        success(event);
    } else if (deliveryGrant_) {
        // Nobody is waiting for this product, as when the store delivers a purchase left from an
        // earlier run.
        deliveryGrant_(static_cast<StoreProductType>(index));
    } else {
        DefaultDeliveryGrant(static_cast<StoreProductType>(index));
    }
    // Saved before Complete is returned, so that the mark and the grant are stored by the time the
    // store closes the purchase.
    PlayerPrefs::Save();
    return sdk::StoreProcessResult::Complete;
}

void IAPManager::OnPurchaseFailed(const std::string& productId, sdk::StorePurchaseFailure reason) {
    // Cleared before the callback runs, so that a retry started from it keeps its new waiting id.
    if (productId == waitingProductId_) waitingProductId_.clear();
    if (actionPurchaseFail) actionPurchaseFail(reason);
}

// A coin product's price comes from the server table, or is 0 when the row is missing; a type with
// no price of its own also gives 0.
float IAPManager::PriceDollar(StoreProductType type) {
    int i = static_cast<int>(type);
    if (i >= 0 && i <= static_cast<int>(StoreProductType::Coin5)) {
        const PacketDataSpecCoin* row = ShownCoinRow(i);
        return row ? row->price : 0.0f;
    }
    if (type == StoreProductType::StarterPack) return StarterPackPriceDollar;
    if (type == StoreProductType::Vip) return VipPriceDollar;
    if (FindBoosterPackByProduct(type)) return BoosterPackPriceDollar;
    return 0.0f;
}

void IAPManager::RecordPayment(float priceDollar) {
    PlayerDataManager* player = PlayerDataManager::Instance();
    player->PayCount += 1;
    player->PayTotalDollar += priceDollar;
    player->LastPayUnixTimeStamp = static_cast<int>(engine::DateTime::UnixSeconds());
    player->SavePayInfo();
}

// Neither checks nor sets the granted mark; that stays with ProcessPurchase.
void IAPManager::GrantWithoutPopup(const sdk::StorePurchase& event) {
    DefaultDeliveryGrant(static_cast<StoreProductType>(ProductIndex(event.productId)));
}

void IAPManager::DefaultDeliveryGrant(StoreProductType type) {
    PlayerDataManager* player = PlayerDataManager::Instance();
    auto give = [&](ServerItemIndex kind, int count) {
        player->RewardServerItem(kind, count, ItemEarnedBy::Package_Product, -1, false);
    };
    int i = static_cast<int>(type);
    if (i >= 0 && i <= static_cast<int>(StoreProductType::Coin5)) {
        if (const PacketDataSpecCoin* row = ShownCoinRow(i)) player->IncreaseCoin(row->coin);
    } else if (type == StoreProductType::StarterPack) {
        for (const auto& r : StarterPackRewards()) give(r.kind, r.count);
        // Stored before the hook runs, so a handler that reads the flag already finds the pack
        // bought.
        PlayerPrefs::SetInt("StarterPack_BUY", 1);
        if (servicePopupHooks.starterPackBought) servicePopupHooks.starterPackBought();
        player->EnabledDoubleShopCoin = true;
    } else if (const BoosterPackInfo* pack = FindBoosterPackByProduct(type)) {
        give(pack->booster, BoosterPackBoosterCount);
        give(ServerItemIndex::Coin, BoosterPackCoinCount);
        PlayerPrefs::SetInt(std::string("BuyBoosterV2") + pack->name, 1);
        player->EnabledDoubleShopCoin = true;
    }
    // The subscription grants nothing at purchase: its daily reward is collected in the window.
    RecordPayment(PriceDollar(type));
}

// ---- watched-video unlocks ----

namespace {

int NeedOf(IAPManager::StoreProductType t) {
    using S = IAPManager::StoreProductType;
    switch (t) {
        case S::Coin1: return 30;
        case S::Coin2: return 60;
        case S::Coin3: return 90;
        case S::Coin4: return 120;
        case S::Coin5: return 200;
        case S::StarterPack: return 5;
        case S::BoosterPackVBomb: return 30;
        case S::BoosterPackHBomb: return 30;
        case S::BoosterPackHammer: return 20;
        case S::BoosterPackBomb: return 50;
        default: return 1;
    }
}

std::string WatchKey(IAPManager::StoreProductType t) {
    return std::string("productType_") + IAPManager::StoreProductTypeName(t);
}

}  // namespace

int RechargeManager::GetNeedWatchCount(IAPManager::StoreProductType productType) { return NeedOf(productType); }

int RechargeManager::GetAlreadyWatchCount(IAPManager::StoreProductType productType) {
    return PlayerPrefs::GetInt(WatchKey(productType), 0);
}

// Counts one watched video and tells whether it completes the unlock. With a need of 30 and 28
// stored, the call stores 29 and returns false; the next one reaches 30, resets the count to 0 and
// returns true. Each call writes the stored count, so use GetAlreadyWatchCount to look at the
// progress without adding to it.
bool RechargeManager::IsReach(IAPManager::StoreProductType productType) {
    int count = GetAlreadyWatchCount(productType) + 1;
    if (count < GetNeedWatchCount(productType)) {
        PlayerPrefs::SetInt(WatchKey(productType), count);
        return false;
    }
    PlayerPrefs::SetInt(WatchKey(productType), 0);
    return true;
}

VEX_REGISTER_COMPONENT(IAPManager);
VEX_REGISTER_COMPONENT(RechargeManager);
