// The VIP window over the fake store: buying, the day check and the daily reward.
#include <gtest/gtest.h>

#include <memory>

#include "core/DataManager.h"
#include "core/PlayerDataManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/IAPManager.h"
#include "monetization/SubscribeWindow.h"
#include "sdk/StoreSdk.h"
#include "tests/ui/UiFixture.h"

namespace {

// Fixture that opens the window as owner or non-owner. Statics such as the sync hook and the
// installed store outlive a test, so what SetUp installs TearDown takes away again.
class SubscribeWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        store = std::make_shared<sdk::FakeStoreSdk>();
        store->AddProduct({{IAPManager::SubscriptionId, sdk::StoreProductKind::Subscription}, "$9.99", 9.99, "USD", true, false});
        sdk::StoreSdk::Install(store);
        // Counts the sync requests and does nothing more, so a sync stays running until a test
        // ends it by calling UpdateButtonState.
        SubscribeWindow::startTimeSync = [this] { ++syncs; };
        // The subscription clock counts days once the first login is recorded.
        engine::PlayerPrefs::SetString(DataManager::FirstLoginTimeKey, "2024-03-07 10:00:00");
        DataManager::Reset();
        profile = PlayerDataManager::Instance();
        // First use of the manager here comes after the fake store is installed. The two frames
        // that follow let its initialisation and then the restore answer arrive before any window
        // opens.
        IAPManager::Instance();
        Frame();
        Frame();  // the store's restore answer after its initialisation
    }
    void TearDown() override {
        // The hook captures this fixture, so it must go before the fixture does, or a later call
        // would use a dead object.
        SubscribeWindow::startTimeSync = nullptr;
        sdk::StoreSdk::Install(nullptr);
        UiTest::TearDown();
    }
    // Uses EXPECT because ASSERT needs a void function; callers therefore assert on the returned
    // pointer themselves.
    SubscribeWindow* Open() {
        SubscribeWindow* w = SubscribeWindow::Show([this] { ++closes; });
        EXPECT_NE(w, nullptr) << Errors();
        Frame();
        return w;
    }
    static std::string Label(SubscribeWindow* w) { return w->BuyText->GetText(); }
    bool Spinning(SubscribeWindow* w) const { return w->rotateImg->activeSelf(); }

    std::shared_ptr<sdk::FakeStoreSdk> store;
    PlayerDataManager* profile = nullptr;
    int syncs = 0;
    int closes = 0;
};

}  // namespace

TEST_F(SubscribeWindowTest, ANonSubscriberBuysAndGetsNothingUntilTheDayIsChecked) {
    SubscribeWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(SubscribeWindow::instance.Get(), w);
    EXPECT_TRUE(w->gameObject()->activeInHierarchy());
    EXPECT_EQ(Label(w), "Subscribe");
    EXPECT_EQ(w->rewardTextList[0]->GetText(), "Every day Coins  +30");
    EXPECT_FALSE(Spinning(w));
    w->ButtonBuy();
    Frame();
    EXPECT_TRUE(IAPManager::Instance()->isSubscribedOwned());
    EXPECT_EQ(profile->Coin(), 0);  // nothing at purchase
    EXPECT_EQ(profile->PayCount, 1);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("P_Total"), 9.99f);
    EXPECT_EQ(Label(w), "Subscribed");
    EXPECT_TRUE(Spinning(w));
    EXPECT_EQ(syncs, 1);
    w->ButtonBuy();  // inert until the sync ends
    EXPECT_EQ(profile->Coin(), 0);
}

TEST_F(SubscribeWindowTest, TheDailyRewardIsCollectedOncePerClockDay) {
    // The receipt makes the player an owner without a purchase, which is why PayCount is still 0
    // at the end.
    store->SetReceipt(IAPManager::SubscriptionId, true);
    SubscribeWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Spinning(w));
    SubscribeWindow::UpdateButtonState();  // the sync ended
    EXPECT_FALSE(Spinning(w));
    EXPECT_EQ(Label(w), "Claim");
    // The coins are running totals: the first press on day 0 gives 30, a second press that day
    // leaves 30, and a press on the next day makes 60.
    struct Case {
        int dayOffset;
        int coinsAfterPress;
        const char* label;
    } cases[] = {{0, 30, "Claimed"}, {0, 30, "Claimed"}, {1, 60, "Claimed"}};
    // Copied before the loop because each pass overwrites subscribeTime; the offsets count from
    // this day and do not add up.
    const engine::DateTime day = DataManager::subscribeTime;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dayOffset);
        DataManager::subscribeTime = day.AddDays(c.dayOffset);
        SubscribeWindow::UpdateButtonState();
        w->ButtonBuy();
        EXPECT_EQ(profile->Coin(), c.coinsAfterPress);
        EXPECT_EQ(Label(w), c.label);
    }
    EXPECT_EQ(profile->BoosterCount, (std::array<int, 5>{3, 3, 1, 3, 3}));  // two days of one each
    // Long enough for the reward display to have gone away without a press.
    RunFor(6.0);
    EXPECT_FALSE(w->reawrdContainer->activeSelf());
    EXPECT_EQ(profile->PayCount, 0);
}

TEST_F(SubscribeWindowTest, ASyncEndingAfterTheWindowClosedTouchesNothing) {
    store->SetReceipt(IAPManager::SubscriptionId, true);
    SubscribeWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(syncs, 1);
    w->CloseButton();
    // Closing takes some time, so the cleared instance and the close callback are checked after a
    // second has run.
    RunFor(1.0);
    EXPECT_EQ(SubscribeWindow::instance.Get(), nullptr);
    EXPECT_EQ(closes, 1);
    // With no window left, both static calls must return without using one, and SynTimeLegal must
    // not start a second sync: the count stays at the 1 from opening.
    SubscribeWindow::UpdateButtonState();
    SubscribeWindow::SynTimeLegal();
    EXPECT_EQ(syncs, 1);
}

TEST_F(SubscribeWindowTest, FailuresKeepTheWindowOpen) {
    struct Case {
        sdk::StorePurchaseFailure reason;
        PopupType top;
    } cases[] = {{sdk::StorePurchaseFailure::UserCancelled, PopupType::PopupNone},
                 {sdk::StorePurchaseFailure::PaymentDeclined, PopupType::PopupInAppPurchaseFailed}};
    for (const auto& c : cases) {
        // A full teardown and setup for each case keeps the popup and the window of the last case
        // out of the next. The calls still pair up with the ones the test framework makes around
        // the body.
        TearDown();
        SetUp();
        SubscribeWindow* w = Open();
        ASSERT_NE(w, nullptr);
        store->SetPurchaseOutcome(c.reason);
        w->ButtonBuy();
        Frame();
        EXPECT_EQ(popups->CurrentPopupType, c.top);
        EXPECT_FALSE(IAPManager::Instance()->isSubscribedOwned());
        EXPECT_EQ(Label(w), "Subscribe");
        EXPECT_EQ(profile->PayCount, 0);
    }
}
