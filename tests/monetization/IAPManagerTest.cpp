/*
 * Exercises purchases from the start of the store to the saved grant, with a fake store in place
 * of the real one. A purchase is started through the manager, its result arrives in a later frame,
 * and it goes either to the caller's callbacks or, when nobody is waiting for it, to a grant by
 * product. The fake keeps transactions that were not completed and delivers them again after
 * Restart, which is how the tests reach start-up deliveries and crashes. The last test covers
 * products earned by watching videos instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PlayerDataManager.h"
#include "core/ServerDataTable.h"
#include "engine/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/IAPManager.h"
#include "sdk/StoreSdk.h"
#include "tests/core/StoreFixture.h"

using engine::PlayerPrefs;
using S = IAPManager::StoreProductType;

namespace {

class IAPManagerTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        store = std::make_shared<sdk::FakeStoreSdk>();
        // Adds the whole table as consumables, priced $0.99, $1.99 and so on. The kinds are
        // provisional: once the manager has started, the store reports the last product as a
        // subscription.
        for (int i = 0; i < IAPManager::ProductCount; ++i)
            store->AddProduct({{IAPManager::productIds[static_cast<size_t>(i)], sdk::StoreProductKind::Consumable},
                               "$" + std::to_string(i) + ".99", i + 0.99, "USD", true, false});
        sdk::StoreSdk::Install(store);
        SetCoinRows();
    }
    void TearDown() override {
        sdk::StoreSdk::Install(nullptr);
        // The delivery hook is static, so a test that sets one must not leave it to the next.
        IAPManager::SetDeliveryGrant(nullptr);
        StoreTest::TearDown();
    }
    // Two rows are enough here: product index 0 matches 100 coins for 0.99 and index 1 matches 550
    // coins for 4.99.
    static void SetCoinRows() {
        auto& t = ServerDataTable::Instance()->m_dicTableCoin;
        t.clear();
        t[1] = {1, 100, 0.99f, 0, 0, 1};
        t[2] = {2, 550, 4.99f, 1, 10, 1};
    }
    // A start of the app: the engine, the stores and the profile come up again.
    IAPManager* Start() {
        // The profile is loaded before the manager exists, because deliveries at start-up add
        // coins to it. The frame then lets the store initialize and hand them over.
        PlayerDataManager::Instance()->LoadPlayerData();
        IAPManager* m = IAPManager::Instance();
        Frame();
        return m;
    }
    // Replaces the inherited Restart, since the fake store has to restart as well. Closing the
    // preferences forces the next start to read what was really saved, and the coin rows are
    // filled in again for the new engine.
    void Restart() {
        store->Restart();
        engine::Engine::Reset();
        PlayerPrefs::Close();
        SetCoinRows();
    }
    std::shared_ptr<sdk::FakeStoreSdk> store;
};

}  // namespace

// A space is put in only after a dollar sign that leads the text and has something behind it.
TEST_F(IAPManagerTest, PrettyPriceText) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"$1.99", "$ 1.99"}, {"1,99 \xE2\x82\xAC", "1,99 \xE2\x82\xAC"}, {"$", "$"},
        {"US$1.99", "US$1.99"}, {"", ""}, {"\xC2\xA3" "2", "\xC2\xA3" "2"},
    };
    for (const auto& c : cases) EXPECT_EQ(IAPManager::GetPrettyLocalizedPriceString(c.in), c.out) << c.in;
}

TEST_F(IAPManagerTest, DefinesTheElevenProductsWithTheSubscriptionLast) {
    IAPManager* m = Start();
    ASSERT_TRUE(m->IsInitialized());
    // Still eleven: the manager's definitions update the products already in the store and add no
    // second copies.
    EXPECT_EQ(store->Products().size(), 11u);
    EXPECT_EQ(store->GetProduct("ziv.oze.dur")->definition.kind, sdk::StoreProductKind::Subscription);
    EXPECT_EQ(store->GetProduct("com.tessaly.cb")->definition.kind, sdk::StoreProductKind::Consumable);
    // The seasonal pack's index lies past the table: no product, no purchase.
    EXPECT_FALSE(m->GetProduct(static_cast<int>(S::PeriodEventChristmasPack)));
    EXPECT_FALSE(m->BuyProduct(static_cast<int>(S::PeriodEventChristmasPack), nullptr, nullptr));
    EXPECT_FALSE(m->BuyProduct(-1, nullptr, nullptr));
    // Indices outside the table are refused before the store hears of them.
    EXPECT_TRUE(store->PurchasesStarted().empty());
}

TEST_F(IAPManagerTest, WithoutAStoreNothingStartsAndNoSubscriptionIsOwned) {
    sdk::StoreSdk::Install(nullptr);
    IAPManager* m = Start();
    EXPECT_FALSE(m->IsInitialized());
    EXPECT_FALSE(m->GetProduct(0));
    bool called = false;
    EXPECT_FALSE(m->BuyProduct(0, [&](const sdk::StorePurchase&) { called = true; }, nullptr));
    EXPECT_FALSE(m->isSubscribedOwned());
    m->RestorePurchases();
    // Gives a late callback the chance to run before its absence is checked.
    Frame();
    EXPECT_FALSE(called);
}

TEST_F(IAPManagerTest, TheSubscriptionIsOwnedWhileTheStoreHoldsItsReceipt) {
    IAPManager* m = Start();
    EXPECT_FALSE(m->isSubscribedOwned());
    store->SetReceipt("ziv.oze.dur", true);
    // No frame or restart lies in between: ownership follows the store's receipt directly.
    EXPECT_TRUE(m->isSubscribedOwned());
}

TEST_F(IAPManagerTest, ARestoreTellsTheSubscriptionWindowOnlyWhenItFindsTheSubscription) {
    IAPManager* m = Start();
    // Starting up may already have restored, so only the difference from here on is compared.
    const int restoresAtStart = store->RestoreCalls();
    int told = 0;
    // The hook is static and captures a local by reference, so it must be cleared before this test
    // ends.
    IAPManager::subscriptionRestored = [&] { ++told; };
    m->RestorePurchases();
    Frame();
    EXPECT_EQ(told, 0);
    store->SetReceipt(IAPManager::SubscriptionId, true);
    m->RestorePurchases();
    Frame();
    EXPECT_EQ(told, 1);
    // Without the window's hook a restore still restores.
    IAPManager::subscriptionRestored = nullptr;
    m->RestorePurchases();
    Frame();
    EXPECT_EQ(store->RestoreCalls(), restoresAtStart + 3);
}

TEST_F(IAPManagerTest, ThePopupsPurchaseGoesToItsCallbackAndFailuresCarryTheReason) {
    IAPManager* m = Start();
    std::vector<std::string> calls;
    auto ok = [&](const sdk::StorePurchase& p) { calls.push_back("ok:" + p.productId); };
    auto fail = [&](sdk::StorePurchaseFailure r) { calls.push_back("fail:" + std::to_string(static_cast<int>(r))); };
    ASSERT_TRUE(m->BuyProduct(1, ok, fail));
    Frame();
    // Set after the first purchase has been delivered, so only the second one is cancelled.
    store->SetPurchaseOutcome(sdk::StorePurchaseFailure::UserCancelled);
    ASSERT_TRUE(m->BuyProduct(1, ok, fail));
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"ok:com.tessaly.boe", "fail:4"}));
    // A cancelled purchase must not stay behind as unfinished any more than a paid one.
    EXPECT_TRUE(store->Unfinished().empty());
    // The popup granted through its callback: no second grant from the manager.
    EXPECT_EQ(PlayerDataManager::Instance()->Coin(), 0);
}

TEST_F(IAPManagerTest, APopupsPaymentGoesToThePopupWhileItLivesAndToTheFallbackOnceItHasGone) {
    IAPManager* m = Start();
    std::vector<std::string> calls;
    // The callbacks receive the popup as an argument instead of capturing it, so they can run only
    // while there is one to pass.
    auto ok = [&](engine::GameObject& popup, const sdk::StorePurchase& p) {
        calls.push_back(popup.name() + " ok:" + p.productId);
    };
    auto fail = [&](engine::GameObject& popup, sdk::StorePurchaseFailure) { calls.push_back(popup.name() + " fail"); };
    engine::GameObject* popup = engine::GameObject::Create("Shop");
    ASSERT_TRUE(m->BuyForPopup(popup, 1, ok, fail));
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"Shop ok:com.tessaly.boe"}));
    EXPECT_EQ(PlayerDataManager::Instance()->Coin(), 0);

    // Closed before the payment arrives: the product's default contents (the second row's coins).
    ASSERT_TRUE(m->BuyForPopup(popup, 1, ok, fail));
    // Destroyed at once and before the frame that delivers, so the payment finds no popup.
    engine::Object::DestroyImmediate(popup);
    Frame();
    // Still the one call from the first purchase; the 550 coins came from the default grant.
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(PlayerDataManager::Instance()->Coin(), 550);

    // A fallback of the caller's own replaces the default one; a failure after the popup has
    // gone reaches nobody.
    std::vector<std::string> delivered;
    popup = engine::GameObject::Create("Pack");
    ASSERT_TRUE(m->BuyForPopup(popup, 5, ok, fail,
                               [&](const sdk::StorePurchase& p) { delivered.push_back(p.productId); }));
    engine::Object::DestroyImmediate(popup);
    Frame();
    EXPECT_EQ(delivered, (std::vector<std::string>{"com.tessaly.novicepack"}));
    // Unchanged from before: the caller's fallback ran in place of the default, not in addition to
    // it.
    EXPECT_EQ(PlayerDataManager::Instance()->Coin(), 550);
    popup = engine::GameObject::Create("Shop");
    store->SetPurchaseOutcome(sdk::StorePurchaseFailure::UserCancelled);
    ASSERT_TRUE(m->BuyForPopup(popup, 1, ok, fail));
    engine::Object::DestroyImmediate(popup);
    Frame();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(store->Unfinished().empty());
}

TEST_F(IAPManagerTest, APurchaseDeliveredAtStartUpIsGrantedOnceSavedAndSurvivesARestart) {
    // Queued before the start, as if an earlier run had ended with the purchase paid but not
    // completed.
    store->AddUnfinished({"com.tessaly.boe", "tx-7", "r"});
    Start();
    PlayerDataManager* p = PlayerDataManager::Instance();
    EXPECT_EQ(p->Coin(), 550);  // the second shown row, the product of that cell
    EXPECT_EQ(p->PayCount, 1);
    EXPECT_FLOAT_EQ(p->PayTotalDollar, 4.99f);
    EXPECT_EQ(p->LastPayUnixTimeStamp, kStartMs / 1000);
    EXPECT_TRUE(store->Unfinished().empty());

    Restart();
    Start();
    p = PlayerDataManager::Instance();
    // A second start must neither lose the saved coins nor grant them again: 1100 here would mean
    // the transaction was delivered twice.
    EXPECT_EQ(p->Coin(), 550);
    EXPECT_EQ(p->PayCount, 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("P_Total"), 4.99f);
}

TEST_F(IAPManagerTest, ACrashBetweenGrantAndCompletionGrantsNothingTwice) {
    IAPManager* m = Start();
    int popupGrants = 0;
    // The popup's callback grants the coins and records the payment itself, as a real popup would.
    m->BuyProduct(0, [&](const sdk::StorePurchase&) {
        ++popupGrants;
        PlayerDataManager::Instance()->IncreaseCoin(100);
        IAPManager::RecordPayment(0.99f);
    }, nullptr);
    // Switched on after the purchase starts but before the frame that delivers it: the grant takes
    // place while the store misses its completion.
    store->LoseCompletions(true);
    Frame();
    ASSERT_EQ(popupGrants, 1);
    ASSERT_EQ(store->Unfinished().size(), 1u);

    Restart();
    store->LoseCompletions(false);
    // The store delivers the same transaction again. The manager has to recognize it and complete
    // it without a grant, so coins stay at 100 and payments at 1.
    Start();
    EXPECT_TRUE(store->Unfinished().empty());  // completed now
    EXPECT_EQ(PlayerDataManager::Instance()->Coin(), 100);
    EXPECT_EQ(PlayerDataManager::Instance()->PayCount, 1);
}

TEST_F(IAPManagerTest, StartUpDeliveriesGrantByProduct) {
    struct Case {
        S product;
        int coins;
        const char* flag;
        std::array<int, 5> boosters;  // Hammer, CandyPack, Shuffle, HBomb, VBomb after it
    };
    // A new player holds one of each booster.
    const Case cases[] = {
        {S::Coin1, 100, nullptr, {1, 1, 1, 1, 1}},
        {S::StarterPack, 50, "StarterPack_BUY", {2, 2, 1, 2, 2}},
        {S::BoosterPackHammer, 100, "BuyBoosterV2Hammer", {4, 1, 1, 1, 1}},
        {S::Vip, 0, nullptr, {1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(IAPManager::StoreProductTypeName(c.product));
        // Runs the fixture by hand to give each case an untouched store and profile; the coins and
        // boosters of the case before would otherwise add up.
        TearDown();
        SetUp();
        store->AddUnfinished({*IAPManager::ProductId(static_cast<int>(c.product)), "tx", "r"});
        Start();
        PlayerDataManager* p = PlayerDataManager::Instance();
        EXPECT_EQ(p->Coin(), c.coins);
        EXPECT_EQ(p->PayCount, 1);
        if (c.flag) {
            EXPECT_EQ(PlayerPrefs::GetInt(c.flag), 1);
        }
        EXPECT_EQ(p->BoosterCount, c.boosters);
        EXPECT_TRUE(store->Unfinished().empty());
    }
}

TEST_F(IAPManagerTest, APurchaseOfAnUnknownProductIsNeverConsumed) {
    store->AddUnfinished({"com.other.thing", "tx-9", "r"});
    Start();
    // Left unfinished, so the store keeps the purchase and nothing that was paid for is lost.
    EXPECT_EQ(store->Unfinished().size(), 1u);
    EXPECT_EQ(PlayerDataManager::Instance()->PayCount, 0);
    // Drops the errors collected while the unknown product was turned down; they are expected
    // here.
    errors.clear();
}

TEST_F(IAPManagerTest, WatchedVideosEarnAProductAtItsNeed) {
    struct Case {
        S product;
        int need;
    } cases[] = {{S::Coin1, 30}, {S::Coin5, 200}, {S::StarterPack, 5}, {S::BoosterPackHammer, 20}, {S::Vip, 1},
                 {S::PeriodEventChristmasPack, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(IAPManager::StoreProductTypeName(c.product));
        EXPECT_EQ(RechargeManager::GetNeedWatchCount(c.product), c.need);
        // IsReach is no plain query: each call counts one video. For a need of 30, 29 calls are
        // false and the thirtieth is true and sets the count back to 0. With a need of 1 this loop
        // does not run at all.
        for (int i = 1; i < c.need; ++i) ASSERT_FALSE(RechargeManager::IsReach(c.product));
        EXPECT_EQ(RechargeManager::GetAlreadyWatchCount(c.product), c.need - 1);
        EXPECT_TRUE(RechargeManager::IsReach(c.product));
        EXPECT_EQ(RechargeManager::GetAlreadyWatchCount(c.product), 0);
    }
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("productType_Coin1", -1), 0);
}
