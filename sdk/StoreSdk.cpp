/*
 * Holds the store in use behind a mutex and implements the scripted fake. The fake has two product
 * lists: catalogue_ is what the store sells and outlives Restart, while products_ is the part the
 * game defined, rebuilt at each successful initialisation. A purchase is posted, checked, put in
 * unfinished_ and delivered to the listener; it leaves that list when confirmed, and whatever
 * remains is delivered again at the next initialisation.
 */
#include "sdk/StoreSdk.h"

#include <algorithm>
#include <mutex>

#include "engine/platform/MainThread.h"

namespace sdk {
namespace {

struct StoreState {
    std::mutex mutex;
    std::shared_ptr<StoreSdk> current = std::make_shared<NullStoreSdk>();
};

StoreState& Store() {
    static StoreState state;
    return state;
}

}  // namespace

const char* StoreInitFailureName(StoreInitFailure reason) {
    switch (reason) {
        case StoreInitFailure::PurchasingUnavailable: return "PurchasingUnavailable";
        case StoreInitFailure::NoProductsAvailable: return "NoProductsAvailable";
        case StoreInitFailure::AppNotKnown: return "AppNotKnown";
    }
    // Reached for a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

StoreSdk& StoreSdk::Current() {
    auto& s = Store();
    std::lock_guard lock(s.mutex);
    return *s.current;
}

void StoreSdk::Install(std::shared_ptr<StoreSdk> sdk) {
    auto& s = Store();
    std::lock_guard lock(s.mutex);
    s.current = sdk ? std::move(sdk) : std::make_shared<NullStoreSdk>();
}

// ---- the fake ----

void FakeStoreSdk::AddProduct(StoreProduct product) {
    auto same = [&](const StoreProduct& p) { return p.definition.id == product.definition.id; };
    // Adding an id again replaces the earlier entry and moves it to the end. Products already
    // initialised keep their old values until the next Initialize.
    catalogue_.erase(std::remove_if(catalogue_.begin(), catalogue_.end(), same), catalogue_.end());
    catalogue_.push_back(std::move(product));
}

void FakeStoreSdk::SetReceipt(const std::string& id, bool has) {
    // Both lists are written: products_ is what GetProduct reads now, and catalogue_ carries the
    // receipt across a Restart.
    for (auto& p : catalogue_)
        if (p.definition.id == id) p.hasReceipt = has;
    if (StoreProduct* p = Find(id)) p->hasReceipt = has;
}

// Searches the initialised products, not the catalogue. The pointer is good until products_ is
// next cleared or refilled.
StoreProduct* FakeStoreSdk::Find(const std::string& id) {
    for (auto& p : products_)
        if (p.definition.id == id) return &p;
    return nullptr;
}

void FakeStoreSdk::Initialize(const std::vector<StoreProductDefinition>& products, StoreListener* listener) {
    listener_ = listener;
    // A weak pointer keeps a queued task from prolonging the fake's life. The fake must be owned
    // by a shared_ptr; otherwise lock() yields null and the task ends without calling the
    // listener.
    std::weak_ptr<FakeStoreSdk> self = weak_from_this();
    engine::MainThread::Post([self, products] {
        auto me = self.lock();
        if (!me) return;
        if (me->initFailure_) {
            if (me->listener_) me->listener_->OnInitializeFailed(*me->initFailure_);
            return;
        }
        me->products_.clear();
        for (const auto& def : products) {
            // Keeps the order of the definitions and drops ids the catalogue lacks: with a and b
            // in the catalogue, defining b and c leaves just b. The kind comes from the game's
            // definition, not the catalogue.
            for (const auto& known : me->catalogue_) {
                if (known.definition.id != def.id) continue;
                StoreProduct p = known;
                p.definition.kind = def.kind;
                me->products_.push_back(p);
            }
        }
        // Set before the callback, so the listener can already query products or start a purchase
        // inside OnInitialized.
        me->ready_ = true;
        if (me->listener_) me->listener_->OnInitialized();
        // What an earlier run left unfinished comes again now.
        std::vector<StorePurchase> waiting = me->unfinished_;
        // Walks a copy, because a completed delivery erases its entry from unfinished_.
        for (auto& purchase : waiting) me->Deliver(purchase);
    });
}

std::optional<StoreProduct> FakeStoreSdk::GetProduct(const std::string& id) const {
    if (!ready_) return std::nullopt;
    for (const auto& p : products_)
        if (p.definition.id == id) return p;
    return std::nullopt;
}

std::vector<StoreProduct> FakeStoreSdk::Products() const { return ready_ ? products_ : std::vector<StoreProduct>{}; }

bool FakeStoreSdk::InitiatePurchase(const std::string& id) {
    if (!ready_) return false;
    started_.push_back(id);
    std::weak_ptr<FakeStoreSdk> self = weak_from_this();
    // Shared by both paths below. The product is checked when this runs, and its absence outranks
    // the other results: an unavailable product gives ProductUnavailable even when the user said
    // no or another failure was scripted.
    auto finish = [self, id](bool buy, std::optional<StorePurchaseFailure> failure) {
        auto me = self.lock();
        if (!me) return;
        StoreProduct* product = me->Find(id);
        if (!product || !product->availableToPurchase) failure = StorePurchaseFailure::ProductUnavailable;
        else if (!buy) failure = StorePurchaseFailure::UserCancelled;
        if (failure) {
            if (me->listener_) me->listener_->OnPurchaseFailed(id, *failure);
            return;
        }
        // Done before delivery, so the listener already sees the subscription's receipt in
        // ProcessPurchase.
        if (product->definition.kind == StoreProductKind::Subscription) me->SetReceipt(id, true);
        // Ids run "fake-1", "fake-2" and so on; Restart does not reset the counter, so purchases
        // of a later run get new ids.
        StorePurchase purchase{id, "fake-" + std::to_string(me->nextTransaction_++), "fake-receipt:" + id};
        // Must come before Deliver, since confirming looks the purchase up in this list.
        me->unfinished_.push_back(purchase);
        me->Deliver(purchase);
    };
    std::optional<StoreProduct> product = GetProduct(id);
    if (confirmer_ && product) {
        // The answer is posted even if the confirmer replies at once, so the listener is not
        // called inside InitiatePurchase. An unknown id skips the question and fails in finish.
        confirmer_(*product, [finish](bool yes) { engine::MainThread::Post([finish, yes] { finish(yes, std::nullopt); }); });
        return true;
    }
    // Copied now, so a later SetPurchaseOutcome does not change a purchase already started.
    std::optional<StorePurchaseFailure> outcome = outcome_;
    engine::MainThread::Post([finish, outcome] { finish(true, outcome); });
    return true;
}

void FakeStoreSdk::Deliver(StorePurchase purchase) {
    if (!listener_) return;  // stays unfinished for the next start
    StoreProcessResult result = listener_->ProcessPurchase(purchase);
    // A Pending answer, or a lost completion, leaves the purchase in unfinished_ for the next
    // initialisation.
    if (result == StoreProcessResult::Complete && !loseCompletions_) ConfirmPendingPurchase(purchase.transactionId);
}

void FakeStoreSdk::ConfirmPendingPurchase(const std::string& transactionId) {
    auto it = std::find_if(unfinished_.begin(), unfinished_.end(),
                           [&](const StorePurchase& p) { return p.transactionId == transactionId; });
    // An unknown or already confirmed id is ignored, so confirming twice records one completion.
    if (it == unfinished_.end()) return;
    unfinished_.erase(it);
    completed_.push_back(transactionId);
}

void FakeStoreSdk::RestoreTransactions(std::function<void(bool)> done) {
    ++restoreCalls_;
    if (!done) return;
    // Taken at the call, so a Restart before the task runs does not change the answer.
    bool ok = ready_;
    engine::MainThread::Post([done, ok] { done(ok); });
}

void FakeStoreSdk::Restart() {
    ready_ = false;
    listener_ = nullptr;
    products_.clear();
}

}  // namespace sdk
