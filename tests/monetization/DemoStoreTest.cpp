// The desktop's store from the shipped settings: its products and its plain confirmation.
#include <gtest/gtest.h>

#include "engine/platform/Settings.h"
#include "monetization/DemoStore.h"
#include "monetization/IAPManager.h"
#include "tests/ui/UiFixture.h"
#include "ui/Popup.h"

namespace {

class DemoStoreTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Loads the real settings instead of test values, so a change to the shipped product list
        // shows up in these tests.
        ASSERT_TRUE(engine::Settings::Load());
    }
    void TearDown() override {
        // Takes the demo store out of its global slot before the UI fixture is torn down.
        sdk::StoreSdk::Install(nullptr);
        UiTest::TearDown();
    }
};

}  // namespace

TEST_F(DemoStoreTest, ShipsTheElevenProductsWithTheirPriceTexts) {
    InstallDemoStore();
    IAPManager* iap = IAPManager::Instance();
    // The store is installed before the manager is first asked for, and this frame lets the
    // manager finish its initialization with it.
    Frame();
    ASSERT_TRUE(iap->IsInitialized());
    EXPECT_EQ(sdk::StoreSdk::Current().Products().size(), 11u);
    // Each index of the manager's table must find a product in the store; a gap in the settings
    // fails here with its index in the trace.
    for (int i = 0; i < IAPManager::ProductCount; ++i) {
        SCOPED_TRACE(i);
        std::optional<sdk::StoreProduct> p = iap->GetProduct(i);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->localizedPriceString.substr(0, 1), "$");
    }
    EXPECT_EQ(iap->GetProduct(0)->localizedPriceString, "$0.99");
    // The last of the indices 0 to 10 is the subscription.
    EXPECT_EQ(iap->GetProduct(10)->definition.kind, sdk::StoreProductKind::Subscription);
}

TEST_F(DemoStoreTest, APurchaseAsksAPlainQuestionThatTakesNoMoney) {
    InstallDemoStore();
    IAPManager* iap = IAPManager::Instance();
    Frame();
    struct Case {
        bool yes;
        // A refusal reaches the failure callback as reason 4, the value of UserCancelled; a
        // consent reaches the success callback with the store id.
        std::string outcome;
    } cases[] = {{false, "fail:4"}, {true, "ok:com.tessaly.poe"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yes);
        // Both callbacks write to this local by reference, so the answer has to arrive within the
        // same pass of the loop.
        std::string outcome;
        ASSERT_TRUE(iap->BuyProduct(0, [&](const sdk::StorePurchase& e) { outcome = "ok:" + e.productId; },
                                    [&](sdk::StorePurchaseFailure r) { outcome = "fail:" + std::to_string(static_cast<int>(r)); }));
        Frame();
        ASSERT_EQ(popups->CurrentPopupType, PopupType::PopupCommonYesNo);
        auto* box = dynamic_cast<PopupCommon*>(popups->CurrentPopup());
        ASSERT_NE(box, nullptr);
        EXPECT_NE(box->TextMessage->GetText().find("no money is taken"), std::string::npos) << box->TextMessage->GetText();
        // The product by its name, never by its store id.
        EXPECT_NE(box->TextMessage->GetText().find("Buy 100 Coins for $0.99?"), std::string::npos) << box->TextMessage->GetText();
        EXPECT_EQ(box->TextMessage->GetText().find("com.tessaly"), std::string::npos);
        // While the question is open, neither callback may have run.
        EXPECT_TRUE(outcome.empty());
        if (c.yes) box->OnEventOK();
        else box->OnEventClose();
        // The answer is not checked at once: the box gets a second to close and pass it on.
        RunFor(1.0);
        EXPECT_EQ(outcome, c.outcome);
    }
}
