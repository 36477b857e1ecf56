// The coin shop over the fake store: its cells, what a press buys, and what a purchase grants.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/PlayerDataManager.h"
#include "core/ServerDataTable.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "monetization/AppEventSink.h"
#include "monetization/IAPManager.h"
#include "monetization/OrvikAdManager.h"
#include "monetization/PopupShopCoin.h"
#include "gallery/PopupGallery.h"
#include "sdk/StoreSdk.h"
#include "tests/ui/UiFixture.h"

using S = IAPManager::StoreProductType;

namespace {

// Drives the coin shop over a fake store and a small hand-written coin table, calling the shop's
// methods directly instead of clicking. SetUp installs the store; Open starts the purchase layer,
// swaps the table and opens the popup; the tests then step frames and read labels, coins, saved
// preferences and the popup on top. The store has to be in place before Open, because the purchase
// layer gets its products during the frame Open runs. Several looping tests call TearDown and
// SetUp themselves, so that each case starts with a fresh store and profile.
class PopupShopCoinTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        store = std::make_shared<sdk::FakeStoreSdk>();
        // The price follows the product's index, so a label tells which product it came from.
        // Index 1 costs $1.99 and index 4 costs $4.99, while the table rows for them say 4.99 and
        // 49.99, so a cell showing the wrong source is caught.
        for (int i = 0; i < IAPManager::ProductCount; ++i)
            store->AddProduct({{IAPManager::productIds[static_cast<size_t>(i)], sdk::StoreProductKind::Consumable},
                               "$" + std::to_string(i) + ".99", i + 0.99, "USD", true, false});
        sdk::StoreSdk::Install(store);
        // The listener is static and would carry over from an earlier test. Once cleared, finding
        // it set proves that this test's shop set it.
        OrvikAdManager::adsFinishListerner = nullptr;
        profile = PlayerDataManager::Instance();
    }
    void TearDown() override {
        sdk::StoreSdk::Install(nullptr);
        OrvikAdManager::adsFinishListerner = nullptr;
        UiTest::TearDown();
    }
    // Returns null when the opened popup is not a PopupShopCoin, so callers assert before using
    // it. The double-coin shop can be opened this way too, as it also casts to PopupShopCoin.
    PopupShopCoin* Open(PopupType type = PopupType::PopupShopCoin,
                        const std::function<void(PopupShopCoin*)>& beforeStart = nullptr) {
        IAPManager::Instance();
        Frame();  // the store answers, the profile loads the shipped tables
        // lid: coin, price, mark, rate, view. The third row is held back.
        auto& t = ServerDataTable::Instance()->m_dicTableCoin;
        // The table is replaced after that frame, since the load would otherwise bring the shipped
        // rows back. Entries are keyed by lid, which the row repeats as its first field.
        t.clear();
        t[1] = {1, 100, 0.99f, 0, 0, 1};
        // Mark 1 shows the popular badge and mark 2 the best-value one; a rate of 0 hides the
        // bonus group.
        t[2] = {2, 550, 4.99f, 1, 10, 1};
        // A view of 0 leaves this row out, so cells and lids drift apart from here on: cell 2 is
        // lid 4 and cell 3 is lid 5.
        t[3] = {3, 1200, 9.99f, 0, 20, 0};
        t[4] = {4, 2600, 19.99f, 2, 30, 1};
        t[5] = {5, 7000, 49.99f, 0, 0, 1};
        auto* shop = dynamic_cast<PopupShopCoin*>(popups->Open(type));
        // Runs after the popup is created but before its first frame, so a test can add parts that
        // the opening code will find.
        if (shop && beforeStart) beforeStart(shop);
        Frame();
        return shop;
    }
    static std::string TextOf(PopupShopCoin* shop, const std::string& path) {
        engine::GameObject* go = Child(shop, path.c_str());
        auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->GetText() : "<none>";
    }
    // Looks at the object's own flag, not its parents', and counts a missing object as inactive.
    static bool Active(PopupShopCoin* shop, const std::string& path) {
        engine::GameObject* go = Child(shop, path.c_str());
        return go && go->activeSelf();
    }
    std::shared_ptr<sdk::FakeStoreSdk> store;
    PlayerDataManager* profile = nullptr;
};

}  // namespace

TEST_F(PopupShopCoinTest, CellsShowTheShownRowsWithBadgesBonusesAndStorePrices) {
    // Adding the same id again replaces the product. This one now costs $19.99 and cannot be
    // bought, so its cell must show the price but disable the button.
    store->AddProduct({{"com.tessaly.box", sdk::StoreProductKind::Consumable}, "$19.99", 19.99, "USD", false, false});
    PopupShopCoin* shop = Open();
    ASSERT_NE(shop, nullptr);
    // The list holds lids in cell order, with the held-back 3 left out.
    EXPECT_EQ(shop->listCoinItemIndex, (std::vector<int>{1, 2, 4, 5}));
    struct Case {
        int cell;
        const char* coins;
        const char* price;
        const char* bonus;  // null: hidden
        bool popular, best, buyable;
    } cases[] = {
        {0, "100", "$ 0.99", nullptr, false, false, true},
        {1, "550", "$ 1.99", "10%", true, false, true},
        // The row after the held-back one is sold as its own product (Coin4, not Coin3).
        {2, "2,600", "$ 19.99", "30%", false, true, false},
        {3, "7,000", "$ 4.99", nullptr, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        std::string cell = "Row" + std::to_string(c.cell) + "/";
        // Coin amounts get a thousands separator, so 2600 reads 2,600. The store's $1.99 appears
        // below with a space after the sign.
        EXPECT_EQ(TextOf(shop, cell + "Text_Price2"), c.coins);
        EXPECT_EQ(TextOf(shop, cell + "Button_Buy/Text"), c.price);
        EXPECT_EQ(Active(shop, cell + "Tween/GroupRateMore"), c.bonus != nullptr);
        if (c.bonus) {
            EXPECT_EQ(TextOf(shop, cell + "Tween/GroupRateMore/Text_RatePercent"), c.bonus);
        }
        EXPECT_EQ(Active(shop, cell + "ListBg_MostPopular"), c.popular);
        EXPECT_EQ(Active(shop, cell + "Img_MostPopular"), c.popular);
        EXPECT_EQ(Active(shop, cell + "ListBg_BestValue"), c.best);
        EXPECT_EQ(Active(shop, cell + "Img_BestValue"), c.best);
        EXPECT_EQ(Child(shop, (cell + "Button_Buy").c_str())->GetComponent<engine::Selectable>()->interactable, c.buyable);
    }
    EXPECT_FALSE(Active(shop, "Row4"));  // no fifth shown row
}

TEST_F(PopupShopCoinTest, WithoutAStoreTheCellsKeepTheTablePrices) {
    // Removing the fake before Open leaves the purchase layer without store prices. The last cell
    // then falls back to lid 5's table price, 49.99, where the fake would have given 4.99.
    sdk::StoreSdk::Install(nullptr);
    PopupShopCoin* shop = Open();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(TextOf(shop, "Row0/Button_Buy/Text"), "USD 0.99");
    EXPECT_EQ(TextOf(shop, "Row3/Button_Buy/Text"), "USD 49.99");
}

TEST_F(PopupShopCoinTest, APressBuysTheProductOfItsRowAndAPressPastTheRowsBuysNothing) {
    PopupShopCoin* shop = Open();
    ASSERT_NE(shop, nullptr);
    // Four rows are shown, so cell 4 is the first past the end; 5 lies further out and -1 below
    // the range. Cell 2 has to buy lid 4's product, which a lookup by plain cell number would
    // miss.
    struct Case {
        int cell;
        const char* product;  // null: nothing starts
    } cases[] = {{0, "com.tessaly.poe"}, {2, "com.tessaly.box"}, {3, "com.tessaly.coe"},
                 {4, nullptr},           {5, nullptr},           {-1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        // Started purchases pile up in one store across these cases, so each case compares with
        // the count before its own press.
        size_t before = store->PurchasesStarted().size();
        // A cancelled purchase is still recorded as started but grants nothing, which is why the
        // coin total can be 0 after the loop.
        store->SetPurchaseOutcome(sdk::StorePurchaseFailure::UserCancelled);
        shop->OnPressPurchaseButton(c.cell);
        Frame();
        if (c.product) {
            ASSERT_EQ(store->PurchasesStarted().size(), before + 1);
            EXPECT_EQ(store->PurchasesStarted().back(), c.product);
        } else {
            EXPECT_EQ(store->PurchasesStarted().size(), before);
        }
    }
    EXPECT_EQ(profile->Coin(), 0);
}

TEST_F(PopupShopCoinTest, ASuccessGrantsTheRowsCoinsAndFollowsTheDoubleCoinRules) {
    // Row 1 pays 550 coins, or 2 x 550 = 1100 in the double-coin shop, which also uses up the
    // flag. In the plain shop a first purchase sets the flag and a flag already set stays; both
    // lead to the double-coin shop. A later purchase without the flag leads nowhere.
    struct Case {
        PopupType shop;
        int payCountBefore;
        bool flagBefore;
        int coins;
        bool flagAfter;
        PopupType onTopAfterTheFlight;
    } cases[] = {
        {PopupType::PopupShopCoin, 0, false, 550, true, PopupType::PopupCoinDoubleShop},  // first purchase ever
        {PopupType::PopupShopCoin, 1, true, 550, true, PopupType::PopupCoinDoubleShop},   // flag still set
        {PopupType::PopupShopCoin, 1, false, 550, false, PopupType::PopupShopCoin},       // not the first
        {PopupType::PopupCoinDoubleShop, 1, true, 1100, false, PopupType::PopupCoinDoubleShop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shop) * 10 + c.payCountBefore);
        // The framework has already run SetUp, so this closes that round and opens a new one, and
        // the framework closes the last. Without the pair, one case's coins and saved totals would
        // reach the next.
        TearDown();
        SetUp();
        PopupShopCoin* shop = Open(c.shop);
        ASSERT_NE(shop, nullptr);
        // Both values must be in place before the press, because the purchase decides from them
        // whether the double-coin shop follows.
        profile->PayCount = c.payCountBefore;
        profile->EnabledDoubleShopCoin = c.flagBefore;
        shop->OnPressPurchaseButton(1);
        Frame();
        EXPECT_EQ(profile->Coin(), c.coins);
        EXPECT_EQ(profile->PayCount, c.payCountBefore + 1);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("P_Count"), c.payCountBefore + 1);
        // The saved total takes lid 2's table price, 4.99, not the 1.99 the store asks for that
        // product.
        EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("P_Total"), 4.99f);
        // The date is saved in seconds, while the fixture's start time is in milliseconds.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("P_Date"), kStartMs / 1000);
        EXPECT_EQ(profile->EnabledDoubleShopCoin, c.flagAfter);
        EXPECT_EQ(shop->purchaseReachedStep, AppEventEnums::PurchaseReachedStep::Purchased);
        EXPECT_TRUE(store->Unfinished().empty());
        // The grant is checked one frame after the press, ahead of the flight. The follow-up popup
        // is expected only when the flight is over.
        RunFor(6.0);  // the coin flight
        EXPECT_EQ(popups->CurrentPopupType, c.onTopAfterTheFlight);
    }
}

TEST_F(PopupShopCoinTest, ACancelKeepsTheShopOpenAndOtherFailuresReportIt) {
    // A cancel leaves the step where the press put it, at ClickedPurchaseButton. The other two
    // reasons open the failure popup over the shop and put the step back to PopupOpened.
    struct Case {
        sdk::StorePurchaseFailure reason;
        PopupType top;
        AppEventEnums::PurchaseReachedStep step;
    } cases[] = {
        {sdk::StorePurchaseFailure::UserCancelled, PopupType::PopupShopCoin,
         AppEventEnums::PurchaseReachedStep::ClickedPurchaseButton},
        {sdk::StorePurchaseFailure::PaymentDeclined, PopupType::PopupInAppPurchaseFailed,
         AppEventEnums::PurchaseReachedStep::PopupOpened},
        {sdk::StorePurchaseFailure::Unknown, PopupType::PopupInAppPurchaseFailed,
         AppEventEnums::PurchaseReachedStep::PopupOpened},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reason));
        TearDown();
        SetUp();
        PopupShopCoin* shop = Open();
        ASSERT_NE(shop, nullptr);
        // Must come before the press, since the fake's answer arrives by the next frame.
        store->SetPurchaseOutcome(c.reason);
        shop->OnPressPurchaseButton(0);
        Frame();
        EXPECT_EQ(popups->CurrentPopupType, c.top);
        EXPECT_EQ(shop->purchaseReachedStep, c.step);
        EXPECT_EQ(profile->Coin(), 0);
        EXPECT_EQ(profile->PayCount, 0);
    }
}

TEST_F(PopupShopCoinTest, VideosUnlockAPackageOnlyOnCompletionAndPayNothing) {
    PopupShopCoin* shop = Open();
    ASSERT_NE(shop, nullptr);
    auto sink = std::make_shared<CapturingAppEventSink>();
    AppEventSink::Install(sink);
    // Coin1 takes 30 videos, so 28 leaves two to go. The first makes 29 and pays nothing; the
    // second completes the package, grants lid 1's 100 coins and returns the count to 0.
    engine::PlayerPrefs::SetInt("productType_Coin1", 28);
    shop->WatchAdsToUnlock(0);
    // Calling the listener by hand stands for a video watched to its end, so the test has to stop
    // here if none was set.
    ASSERT_TRUE(OrvikAdManager::adsFinishListerner);
    EXPECT_EQ(RechargeManager::GetAlreadyWatchCount(S::Coin1), 28);  // asking is no video
    OrvikAdManager::adsFinishListerner();
    EXPECT_EQ(RechargeManager::GetAlreadyWatchCount(S::Coin1), 29);
    EXPECT_EQ(profile->Coin(), 0);
    shop->WatchAdsToUnlock(0);
    OrvikAdManager::adsFinishListerner();
    EXPECT_EQ(profile->Coin(), 100);
    EXPECT_EQ(RechargeManager::GetAlreadyWatchCount(S::Coin1), 0);
    EXPECT_EQ(profile->PayCount, 0);
    EXPECT_FALSE(profile->EnabledDoubleShopCoin);
    // The default of -1 comes back when the key was never written, which tells that apart from a
    // stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("P_Count", -1), -1);
    // Earned, not bought: no purchase is reported.
    AppEventSink::Install(nullptr);
    // The sink is already uninstalled, but the local shared pointer keeps its recorded events
    // readable.
    EXPECT_NE(sink->Last("COIN_EARNED_M"), nullptr);
    EXPECT_EQ(sink->Last("COIN_PURCHASED_M"), nullptr);
    EXPECT_EQ(sink->Last("FIRST_TIME_PURCHASE_M"), nullptr);
}

TEST_F(PopupShopCoinTest, TheFreeCoinVideoGivesNineCoins) {
    PopupShopCoin* shop = Open();
    ASSERT_NE(shop, nullptr);
    shop->WatchAdsToGetFreeCoin();
    ASSERT_TRUE(OrvikAdManager::adsFinishListerner);
    OrvikAdManager::adsFinishListerner();
    EXPECT_EQ(profile->Coin(), PopupShopCoin::FreeCoinCount);
}

TEST_F(PopupShopCoinTest, ClosingInALevelHidesTheCoinBarUnlessAStoreOrTheGameOverPopupIsUnder) {
    // The expected order is compared for shown bars only, so the 0 in the hidden row is not
    // checked. An order of 30 means the bar stays raised for the popup underneath; 0 means nothing
    // there needs it.
    struct Case {
        SceneType scene;
        PopupType under;  // PopupNone: nothing
        bool shown;
        int order;
    } cases[] = {
        {SceneType::Lobby, PopupType::PopupNone, true, 0},
        {SceneType::Game, PopupType::PopupNone, false, 0},
        {SceneType::Game, PopupType::PopupGameOver, true, 30},
        {SceneType::Lobby, PopupType::PopupInGameItemStore, true, 30},
        // The game-over popup keeps the bar up only in a level.
        {SceneType::Lobby, PopupType::PopupGameOver, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.scene)) + "/" + std::to_string(static_cast<int>(c.under)));
        TearDown();
        SetUp();
        scenes->CurrentSceneType = c.scene;
        if (c.under != PopupType::PopupNone) {
            // Opened before the shop, so that it lies underneath and is on top again once the shop
            // closes.
            ASSERT_NE(popupgallery::ShowPopup(c.under), nullptr);
        }
        PopupShopCoin* shop = Open();
        ASSERT_NE(shop, nullptr);
        shop->OnEventClose();
        Frame();
        EXPECT_EQ(popups->CurrentPopupType, c.under);
        // Hiding acts on the coin canvas's parent, while the sorting order belongs to the canvas
        // itself.
        engine::GameObject* bar = ui->canvasCoin->transform()->parent()->gameObject();
        EXPECT_EQ(bar->activeSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(ui->canvasCoin->sortingOrder, c.order);
        }
    }
}

// A shop with a dimming image of its own fades it in from clear to half black as it opens.
TEST_F(PopupShopCoinTest, ItsOwnDimmingImageFadesInOnOpening) {
    engine::Image* dim = nullptr;
    PopupShopCoin* shop = Open(PopupType::PopupShopCoin, [&dim](PopupShopCoin* s) {
        engine::GameObject* go = engine::GameObject::Create("ImageBackBlocking");
        go->transform()->SetParent(s->transform(), false);
        // The image starts inactive and opaque white, so the checks below hold only if the shop
        // switches it on, turns it black and clears its alpha. The callback runs inside Open, so
        // dim is set by the time Open returns.
        go->SetActive(false);
        dim = go->AddComponent<engine::Image>();
        dim->color = engine::Color(1, 1, 1, 1);
        s->ImageBackBlocking = dim;
    });
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(dim->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(dim->color.r, 0);
    // Only one frame has passed since the popup was created, so the fade has barely begun.
    EXPECT_LT(dim->color.a, 0.1f);
    RunFor(0.25);
    EXPECT_GT(dim->color.a, 0.1f);
    // An alpha between the two ends rules out a jump straight to the final value.
    EXPECT_LT(dim->color.a, 0.45f);
    RunFor(0.5);
    // After about 0.75 seconds the fade must have ended exactly on DimAlpha and not run past it.
    EXPECT_FLOAT_EQ(dim->color.a, PopupShopCoin::DimAlpha);
    EXPECT_TRUE(errors.empty()) << Errors();
}
