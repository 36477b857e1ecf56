/*
 * Runs a store from product definitions to purchase results against FakeStoreSdk. The fixture
 * fills the fake's catalogue, Initialize names the products the game uses, and InitiatePurchase
 * leads to ProcessPurchase or OnPurchaseFailed on the listener once FrameHooks::Run empties the
 * queue. The listener's answer decides whether a purchase is completed or stays in Unfinished and
 * comes again after Restart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/FrameHooks.h"
#include "engine/Log.h"
#include "sdk/StoreSdk.h"

using namespace sdk;

namespace {

// Writes callbacks down as text, so that a test can compare their content and order in one step. A
// test sets answer before the queue runs, because ProcessPurchase returns it at delivery.
struct Listener : StoreListener {
    std::vector<std::string> calls;
    StoreProcessResult answer = StoreProcessResult::Complete;
    void OnInitialized() override { calls.push_back("init"); }
    void OnInitializeFailed(StoreInitFailure r) override { calls.push_back(std::string("initFailed:") + StoreInitFailureName(r)); }
    StoreProcessResult ProcessPurchase(const StorePurchase& p) override {
        calls.push_back("purchase:" + p.productId + ":" + p.transactionId);
        return answer;
    }
    void OnPurchaseFailed(const std::string& id, StorePurchaseFailure r) override {
        // The reason is written as its enum number: UserCancelled reads as 4 and PaymentDeclined
        // as 5 in the expected texts.
        calls.push_back("failed:" + id + ":" + std::to_string(static_cast<int>(r)));
    }
};

class StoreSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        store = std::make_shared<FakeStoreSdk>();
        store->AddProduct({{"coins", StoreProductKind::Consumable}, "$0.99", 0.99, "USD", true, false});
        store->AddProduct({{"vip", StoreProductKind::Consumable}, "$9.99", 9.99, "USD", true, false});
        // The fifth value is false here, unlike in the other two products; buying "gone" fails
        // with reason 2 although no failure is scripted.
        store->AddProduct({{"gone", StoreProductKind::Consumable}, "$1.99", 1.99, "USD", false, false});
    }
    void TearDown() override {
        StoreSdk::Install(nullptr);
        engine::Log::SetConsole(true);
    }
    // Starts and finishes an initialisation, since the result only arrives when the queue runs. A
    // test that scripts a failure must do so before calling this.
    void Init() {
        store->Initialize({{"coins", StoreProductKind::Consumable},
                           {"vip", StoreProductKind::Subscription},
                           {"gone", StoreProductKind::Consumable}},
                          &listener);
        engine::FrameHooks::Run();
    }
    std::shared_ptr<FakeStoreSdk> store;
    Listener listener;
};

}  // namespace

TEST_F(StoreSdkTest, TheNullStoreNeverInitialisesAndBuysNothing) {
    StoreSdk& s = StoreSdk::Current();
    s.Initialize({{"coins", StoreProductKind::Consumable}}, &listener);
    engine::FrameHooks::Run();
    EXPECT_FALSE(s.IsReady());
    EXPECT_FALSE(s.GetProduct("coins"));
    // The refusal is the false return value; no callback follows, so the listener stays empty.
    EXPECT_FALSE(s.InitiatePurchase("coins"));
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(StoreSdkTest, InitialisesOnTheMainThreadWithTheDefinedProductsAndTheirTypes) {
    store->Initialize({{"vip", StoreProductKind::Subscription}}, &listener);
    EXPECT_FALSE(store->IsReady());  // never inside the call
    EXPECT_TRUE(listener.calls.empty());
    engine::FrameHooks::Run();
    ASSERT_TRUE(store->IsReady());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"init"}));
    ASSERT_EQ(store->Products().size(), 1u);
    // The catalogue lists "vip" as Consumable, so the kind must come from the definition passed to
    // Initialize, while the price comes from the catalogue.
    EXPECT_EQ(store->GetProduct("vip")->definition.kind, StoreProductKind::Subscription);
    EXPECT_EQ(store->GetProduct("vip")->localizedPriceString, "$9.99");
    EXPECT_FALSE(store->GetProduct("coins"));  // not defined by the game
}

TEST_F(StoreSdkTest, AFailedInitialisationIsReported) {
    store->FailInitialization(StoreInitFailure::NoProductsAvailable);
    Init();
    EXPECT_FALSE(store->IsReady());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"initFailed:NoProductsAvailable"}));
}

TEST_F(StoreSdkTest, PurchaseOutcomes) {
    // An outcome of nullopt scripts no failure, any other value is the failure to report, and call
    // is the entry expected after "init".
    struct Case {
        const char* id;
        std::optional<StorePurchaseFailure> outcome;
        std::string call;
    } cases[] = {
        {"coins", std::nullopt, "purchase:coins:fake-1"},
        {"coins", StorePurchaseFailure::UserCancelled, "failed:coins:4"},
        {"coins", StorePurchaseFailure::PaymentDeclined, "failed:coins:5"},
        {"gone", std::nullopt, "failed:gone:2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // A new store for each round keeps the previous round's outcome and purchases out of this
        // one. The listener is a fixture member that SetUp does not replace, so its calls are
        // cleared separately.
        SetUp();
        listener.calls.clear();
        Init();
        store->SetPurchaseOutcome(c.outcome);
        // This is true for "gone" as well: the return value says that the purchase was started,
        // and its failure comes through the listener.
        ASSERT_TRUE(store->InitiatePurchase(c.id));
        engine::FrameHooks::Run();
        EXPECT_EQ(listener.calls, (std::vector<std::string>{"init", c.call}));
        EXPECT_TRUE(store->Unfinished().empty());
    }
}

TEST_F(StoreSdkTest, APendingPurchaseComesAgainAtTheNextStartUntilConfirmed) {
    Init();
    listener.answer = StoreProcessResult::Pending;
    store->InitiatePurchase("coins");
    engine::FrameHooks::Run();
    ASSERT_EQ(store->Unfinished().size(), 1u);

    // Restart plays the next start of the app. The unfinished purchase survives it, and Init
    // delivers it again after "init" under its old number, fake-1, without a new InitiatePurchase.
    // Answering Complete this time moves it from Unfinished to Completed.
    store->Restart();
    listener.calls.clear();
    listener.answer = StoreProcessResult::Complete;
    Init();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"init", "purchase:coins:fake-1"}));
    EXPECT_TRUE(store->Unfinished().empty());
    EXPECT_EQ(store->Completed(), (std::vector<std::string>{"fake-1"}));
}

TEST_F(StoreSdkTest, TheConfirmerDecidesAndASubscriptionLeavesAReceipt) {
    Init();
    std::function<void(bool)> pending;
    std::string asked;
    // Keeping the answer function in pending leaves the purchase open, as a dialog would, until
    // the test decides. The check of asked comes before any Run, so the confirmer must be called
    // inside InitiatePurchase.
    store->SetConfirmer([&](const StoreProduct& p, std::function<void(bool)> answer) {
        asked = p.definition.id + " " + p.localizedPriceString;
        pending = answer;
    });
    store->InitiatePurchase("vip");
    EXPECT_EQ(asked, "vip $9.99");
    // A refusal by the confirmer is reported as UserCancelled, which is 4.
    pending(false);
    engine::FrameHooks::Run();
    EXPECT_EQ(listener.calls.back(), "failed:vip:4");
    EXPECT_FALSE(store->GetProduct("vip")->hasReceipt);

    store->InitiatePurchase("vip");
    pending(true);
    engine::FrameHooks::Run();
    // The cancelled attempt used up no transaction number, so the first purchase that goes through
    // is still fake-1.
    EXPECT_EQ(listener.calls.back(), "purchase:vip:fake-1");
    EXPECT_TRUE(store->GetProduct("vip")->hasReceipt);
}
