#pragma once
// The store SDK: the game defines its products by id and type and initialises the store with a
// listener; the store answers with the products (localized price texts, availability,
// receipts), reports each purchase to the listener until the listener completes it, and
// restores earlier purchases where the platform can.
//
//     sdk::StoreSdk::Current().Initialize({{"com.x.coins", sdk::StoreProductKind::Consumable}}, listener);
//     sdk::StoreSdk::Current().InitiatePurchase("com.x.coins");
//     // later, on the main thread: listener->ProcessPurchase(purchase) -> Complete or Pending
//
// A purchase the listener answers Pending stays unfinished until ConfirmPendingPurchase; the
// store reports every unfinished purchase again at the next initialisation (start-up).
// The null store (installed by default) never initialises, as on a platform without a store.
// FakeStoreSdk is scripted by tests and the desktop demo.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

enum class StoreProductKind { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// Why the store could not initialise.
enum class StoreInitFailure { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };

// Why a purchase failed; the values are the store framework's codes.
enum class StorePurchaseFailure {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};
const char* StoreInitFailureName(StoreInitFailure reason);

enum class StoreProcessResult { Complete = 0, Pending = 1 };

struct StoreProductDefinition {
    std::string id;
    StoreProductKind kind = StoreProductKind::Consumable;
};

struct StoreProduct {
    StoreProductDefinition definition;
    std::string localizedPriceString;  // as the store writes it, e.g. "$1.99"
    double localizedPrice = 0;
    std::string isoCurrencyCode;
    bool availableToPurchase = true;
    bool hasReceipt = false;
};

struct StorePurchase {
    std::string productId;
    std::string transactionId;
    std::string receipt;
};

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(StoreInitFailure reason) = 0;
    virtual StoreProcessResult ProcessPurchase(const StorePurchase& purchase) = 0;
    virtual void OnPurchaseFailed(const std::string& productId, StorePurchaseFailure reason) = 0;
};

class StoreSdk {
public:
    virtual ~StoreSdk() = default;
    // True once the store answered OnInitialized.
    virtual bool IsReady() const = 0;
    // The listener is called on the main thread, never inside this call. A listener that goes
    // away calls SetListener(nullptr) first.
    virtual void Initialize(const std::vector<StoreProductDefinition>& products, StoreListener* listener) = 0;
    virtual void SetListener(StoreListener* listener) = 0;
    // None while not initialised or for an id the store does not know.
    virtual std::optional<StoreProduct> GetProduct(const std::string& id) const = 0;
    virtual std::vector<StoreProduct> Products() const = 0;
    // False (nothing happens) while not initialised; the outcome comes to the listener.
    virtual bool InitiatePurchase(const std::string& id) = 0;
    virtual void ConfirmPendingPurchase(const std::string& transactionId) = 0;
    // The answer comes on the main thread; false where nothing was restored.
    virtual void RestoreTransactions(std::function<void(bool)> done) = 0;

    // The store in use: the null store until one is installed (null puts it back). Don't keep
    // the reference across an Install.
    static StoreSdk& Current();
    static void Install(std::shared_ptr<StoreSdk> sdk);
};

class NullStoreSdk : public StoreSdk {
public:
    bool IsReady() const override { return false; }
    void Initialize(const std::vector<StoreProductDefinition>&, StoreListener*) override {}
    void SetListener(StoreListener*) override {}
    std::optional<StoreProduct> GetProduct(const std::string&) const override { return std::nullopt; }
    std::vector<StoreProduct> Products() const override { return {}; }
    bool InitiatePurchase(const std::string&) override { return false; }
    void ConfirmPendingPurchase(const std::string&) override {}
    void RestoreTransactions(std::function<void(bool)>) override {}
};

// Initialises (through the main-thread queue) with the products it was given with AddProduct,
// keeping only the defined ones; records every call. A purchase asks the confirmer, when one is
// set, and otherwise takes the scripted outcome (success by default).
class FakeStoreSdk : public StoreSdk, public std::enable_shared_from_this<FakeStoreSdk> {
public:
    // The question and the answer: yes buys, no is a user cancel.
    using Confirmer = std::function<void(const StoreProduct& product, std::function<void(bool)> answer)>;

    void AddProduct(StoreProduct product);
    void FailInitialization(std::optional<StoreInitFailure> reason) { initFailure_ = reason; }
    // The next purchases end so: nullopt succeeds.
    void SetPurchaseOutcome(std::optional<StorePurchaseFailure> failure) { outcome_ = failure; }
    void SetConfirmer(Confirmer confirmer) { confirmer_ = std::move(confirmer); }
    void SetReceipt(const std::string& id, bool has);
    // A purchase the store holds unfinished, as one of an earlier run.
    void AddUnfinished(StorePurchase purchase) { unfinished_.push_back(std::move(purchase)); }
    // The app dies after the listener's answer and before the store hears it: purchases stay
    // unfinished whatever the listener answers.
    void LoseCompletions(bool lose) { loseCompletions_ = lose; }

    bool IsReady() const override { return ready_; }
    void Initialize(const std::vector<StoreProductDefinition>& products, StoreListener* listener) override;
    void SetListener(StoreListener* listener) override { listener_ = listener; }
    std::optional<StoreProduct> GetProduct(const std::string& id) const override;
    std::vector<StoreProduct> Products() const override;
    bool InitiatePurchase(const std::string& id) override;
    void ConfirmPendingPurchase(const std::string& transactionId) override;
    void RestoreTransactions(std::function<void(bool)> done) override;

    // Forgets the initialisation and the listener, keeping products, receipts and unfinished
    // purchases: the app starts again on the same device.
    void Restart();

    const std::vector<std::string>& PurchasesStarted() const { return started_; }
    const std::vector<StorePurchase>& Unfinished() const { return unfinished_; }
    const std::vector<std::string>& Completed() const { return completed_; }
    int RestoreCalls() const { return restoreCalls_; }

private:
    void Deliver(StorePurchase purchase);
    StoreProduct* Find(const std::string& id);

    std::vector<StoreProduct> catalogue_;
    std::vector<StoreProduct> products_;
    StoreListener* listener_ = nullptr;
    bool ready_ = false;
    std::optional<StoreInitFailure> initFailure_;
    std::optional<StorePurchaseFailure> outcome_;
    Confirmer confirmer_;
    std::vector<StorePurchase> unfinished_;
    std::vector<std::string> started_;
    std::vector<std::string> completed_;
    int nextTransaction_ = 1;
    int restoreCalls_ = 0;
    bool loseCompletions_ = false;
};

}  // namespace sdk
