// The coin shop and the pack popups pressed through the event system, with the fake store
// selling and the fake ad network showing the videos.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameHooks.h"
#include "core/PlayerDataManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "monetization/AppEventSink.h"
#include "monetization/IAPManager.h"
#include "monetization/PopupPacks.h"
#include "monetization/PopupShopCoin.h"
#include "monetization/ShopCoinCell.h"
#include "monetization/ShowRewardView.h"
#include "sdk/StoreSdk.h"
#include "tests/monetization/AdManagerFixture.h"
#include "ui/KitHooks.h"

using S = IAPManager::StoreProductType;
using engine::PlayerPrefs;

namespace {

// Presses the real buttons of the coin shop and the pack popups, and checks what the store, the ad
// network, the profile and the event log saw. SetUp brings up the fake store, the hooks, the
// purchase layer and a ready video, then a sink that records events. OpenSettled opens a popup and
// waits, Press clicks a child by its path, and WatchVia also plays the video to its end. The coin
// table is the shipped one, so all five rows are shown and cell n sells package n + 1. A popup has
// to settle before a press, because clicks depend on where its buttons stand.
class ShopClicksTest : public AdManagerTest {
protected:
    void SetUp() override {
        AdManagerTest::SetUp();
        store = std::make_shared<sdk::FakeStoreSdk>();
        for (int i = 0; i < IAPManager::ProductCount; ++i)
            store->AddProduct({{IAPManager::productIds[static_cast<size_t>(i)], sdk::StoreProductKind::Consumable},
                               "$" + std::to_string(i) + ".99", i + 0.99, "USD", true, false});
        sdk::StoreSdk::Install(store);
        InstallKitHooks();
        profile = PlayerDataManager::Instance();
        // The purchase layer starts only after the store holds its products and is installed, so
        // that the frames below can deliver them.
        IAPManager::Instance();
        Frames(2);  // the store answers, the profile loads the shipped tables
        // Tells the fake network that a video is ready, so the first video press of a test has one
        // to show.
        ads->SetRewardedAvailable(true);
        sink = std::make_shared<CapturingAppEventSink>();
        // Installed last, so events sent during start-up stay out of the lists the tests compare.
        AppEventSink::Install(sink);
    }
    void TearDown() override {
        AppEventSink::Install(nullptr);
        // These hooks are static and outlive the test object. Left set, they would still act in
        // the next test.
        kitHooks = KitHooks{};
        PopupBoosterPack::openItemStore = nullptr;
        sdk::StoreSdk::Install(nullptr);
        AdManagerTest::TearDown();
    }
    // Opens a popup and lets its opening tween settle, so that its buttons stand where they
    // are drawn.
    template <class P>
    P* OpenSettled(PopupType type) {
        auto* p = dynamic_cast<P*>(popups->Open(type));
        // ASSERT cannot be used in a function that returns a value, so a wrong type is only
        // reported here and callers check for null themselves.
        EXPECT_NE(p, nullptr) << Errors();
        RunFor(1.0);
        return p;
    }
    static std::string TextAt(engine::Component* root, const std::string& path) {
        engine::GameObject* go = Child(root, path.c_str());
        auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->GetText() : "<none>";
    }
    void Press(engine::Component* root, const std::string& path) {
        engine::GameObject* go = Child(root, path.c_str());
        // This ASSERT leaves the helper only, so after a missing path the calling test still
        // carries on.
        ASSERT_NE(go, nullptr) << path;
        Click(go);
    }
    // Presses a video control and lets the fake network play the video to its end.
    void WatchVia(engine::Component* root, const std::string& path) {
        Press(root, path);
        ads->FinishRewarded(true);
        // Gives the popup a frame to act on the finished video before labels and coins are read.
        Frame();
    }
    // Matches part of a name and keeps the sending order, so PURCHASE finds COIN_PURCHASED_M as
    // well as the funnel events.
    std::vector<std::string> EventNamesWith(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& e : sink->events)
            if (e.name.find(part) != std::string::npos) out.push_back(e.name);
        return out;
    }
    static std::string TextParam(const AppEvent* e, const char* key) {
        const AppEventValue* v = e ? e->parameters.Find(key) : nullptr;
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "<none>";
    }

    std::shared_ptr<sdk::FakeStoreSdk> store;
    std::shared_ptr<CapturingAppEventSink> sink;
    PlayerDataManager* profile = nullptr;
};

}  // namespace

TEST_F(ShopClicksTest, EachPackageCellShowsItsVideoProgressAndItsWords) {
    // Counts are stored before the shop opens, so the cells show them from the start. Packages
    // without a stored count begin at 0, and each has its own limit: 30, 60, 90, 120 and 200.
    PlayerPrefs::SetInt("productType_Coin1", 3);
    PlayerPrefs::SetInt("productType_Coin5", 199);
    auto* shop = OpenSettled<PopupShopCoin>(PopupType::PopupShopCoin);
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->listCoinItemIndex.size(), 5u);
    const char* progress[] = {"(3/30)", "(0/60)", "(0/90)", "(0/120)", "(199/200)"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const std::string row = "Row" + std::to_string(i) + "/";
        EXPECT_EQ(TextAt(shop, row + "Button_Video/TextAdCount"), progress[i]);
        // TextAt ignores the active flag, so the badge and bonus words are compared on every row,
        // including rows that hide them.
        EXPECT_EQ(TextAt(shop, row + "Img_MostPopular/Text"), "Popular");
        EXPECT_EQ(TextAt(shop, row + "Img_BestValue/Text"), "Best Value");
        EXPECT_EQ(TextAt(shop, row + "Tween/GroupRateMore/TextMore"), "More");
        EXPECT_TRUE(Child(shop, (row + "Button_Buy/Text").c_str())->activeSelf());
    }
    EXPECT_EQ(TextAt(shop, "FreeCoin/Button_Watch/Text"), "Watch Video");
    EXPECT_TRUE(errors.empty()) << Errors();
}

TEST_F(ShopClicksTest, AVideoCountsTowardItsCellOnlyWhenItPays) {
    PlayerPrefs::SetInt("productType_Coin3", 3);
    auto* shop = OpenSettled<PopupShopCoin>(PopupType::PopupShopCoin);
    ASSERT_NE(shop, nullptr);
    Press(shop, "Row2/Button_Video");
    EXPECT_EQ(ads->CountOf("ShowRewardedVideo"), 1);
    EXPECT_EQ(TextAt(shop, "Row2/Button_Video/TextAdCount"), "(3/90)");  // asking is no video
    ads->FinishRewarded(false);  // closed before its end
    Frame();
    EXPECT_EQ(TextAt(shop, "Row2/Button_Video/TextAdCount"), "(3/90)");
    RunFor(2.0);  // the network loads its next video
    // A second video has to be ready, or the next press would have nothing to show.
    ads->SetRewardedAvailable(true);
    // The same button, now with the video played to its end: 3 becomes 4 on the label and in the
    // saved count.
    WatchVia(shop, "Row2/Button_Video");
    EXPECT_EQ(TextAt(shop, "Row2/Button_Video/TextAdCount"), "(4/90)");
    EXPECT_EQ(RechargeManager::GetAlreadyWatchCount(S::Coin3), 4);
    // The other cells' counts stay where they were.
    EXPECT_EQ(TextAt(shop, "Row0/Button_Video/TextAdCount"), "(0/30)");
    EXPECT_EQ(profile->Coin(), 0);
}

TEST_F(ShopClicksTest, TheLastVideoOfAPackageGrantsItsCoinsAndTheCellStartsAgain) {
    // One short of the 30 that Coin1 takes. The video completes the package, so the 100 coins are
    // paid and the label goes back to (0/30) instead of showing (30/30).
    PlayerPrefs::SetInt("productType_Coin1", 29);
    auto* shop = OpenSettled<PopupShopCoin>(PopupType::PopupShopCoin);
    ASSERT_NE(shop, nullptr);
    WatchVia(shop, "Row0/Button_Video");
    EXPECT_EQ(profile->Coin(), 100);
    EXPECT_EQ(TextAt(shop, "Row0/Button_Video/TextAdCount"), "(0/30)");
    EXPECT_EQ(RechargeManager::GetAlreadyWatchCount(S::Coin1), 0);
    // Earned, not bought: no payment, and so no double-coin offer after the flight.
    EXPECT_EQ(profile->PayCount, 0);
    EXPECT_FALSE(profile->EnabledDoubleShopCoin);
    EXPECT_TRUE(store->PurchasesStarted().empty());
    // The double-coin shop would open only after the coin flight, so the test waits it out before
    // checking that the shop is still on top.
    RunFor(6.0);
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupShopCoin);
}

TEST_F(ShopClicksTest, ABuyButtonBuysTheProductOfItsCell) {
    // No row is held back in the shipped table, so cells 0, 2 and 4 are packages 1, 3 and 5, and
    // the coins are that table's amounts.
    struct Case {
        int cell;
        const char* product;
        int coins;
    } cases[] = {{0, "com.tessaly.poe", 100}, {2, "com.tessaly.soe", 1200}, {4, "com.tessaly.coe", 7000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        // A new store for each case means that its list of started purchases holds exactly one
        // entry after the press.
        TearDown();
        SetUp();
        profile->PayCount = 1;  // not the first purchase: no double-coin shop follows
        auto* shop = OpenSettled<PopupShopCoin>(PopupType::PopupShopCoin);
        ASSERT_NE(shop, nullptr);
        Press(shop, "Row" + std::to_string(c.cell) + "/Button_Buy");
        // No outcome was set, so the fake store lets the purchase succeed.
        Frame();
        ASSERT_EQ(store->PurchasesStarted().size(), 1u);
        EXPECT_EQ(store->PurchasesStarted().back(), c.product);
        EXPECT_EQ(profile->Coin(), c.coins);
        EXPECT_EQ(profile->PayCount, 2);
        // A purchase leaves the cell's video count alone.
        EXPECT_EQ(TextAt(shop, "Row" + std::to_string(c.cell) + "/Button_Video/TextAdCount").substr(0, 3), "(0/");
    }
}

TEST_F(ShopClicksTest, TheFreeCoinButtonGivesNineCoinsAfterItsVideo) {
    auto* shop = OpenSettled<PopupShopCoin>(PopupType::PopupShopCoin);
    ASSERT_NE(shop, nullptr);
    Press(shop, "FreeCoin/Button_Watch");
    // The press merely starts the video; the coins come once it has finished.
    EXPECT_EQ(profile->Coin(), 0);
    ads->FinishRewarded(true);
    Frame();
    EXPECT_EQ(profile->Coin(), PopupShopCoin::FreeCoinCount);
}

TEST_F(ShopClicksTest, TheBoosterPacksVideoControlCountsTowardItsOwnPack) {
    // Each pack has its own limit: 3 of 20 becomes 4, 0 of 50 becomes 1, and 29 plus one completes
    // the last pack. The candy pack's popup counts under the BoosterPackBomb key.
    struct Case {
        PopupType pack;
        const char* key;
        int before;
        const char* after;  // the label after one paid video; null: the pack is earned
    } cases[] = {
        {PopupType::PopupBoosterPackHammer, "productType_BoosterPackHammer", 3, "(4/20)"},
        {PopupType::PopupBoosterPackCandyPack, "productType_BoosterPackBomb", 0, "(1/50)"},
        {PopupType::PopupBoosterPackVBomb, "productType_BoosterPackVBomb", 29, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(c.key, c.before);
        auto* pack = OpenSettled<PopupBoosterPack>(c.pack);
        ASSERT_NE(pack, nullptr);
        ASSERT_NE(pack->VideoCell(), nullptr);
        EXPECT_EQ(TextAt(pack, "ButtonWatch/Text"), "Watch Video");
        WatchVia(pack, "ButtonWatch");
        if (c.after) {
            EXPECT_EQ(TextAt(pack, "ButtonWatch/TextAdCount"), c.after);
            EXPECT_EQ(popups->CurrentPopupType, c.pack);
            EXPECT_EQ(profile->Coin(), 0);
            // A pack still short of its limit stays open and pays nothing, so the checks below
            // apply only to the earned one.
            continue;
        }
        // Earning a pack resets its count, pays its coins, sets its own BuyBoosterV2 key and gives
        // way to the item store. PayCount stays at 0 because no money was paid.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), 0);
        EXPECT_EQ(profile->Coin(), BoosterPackCoinCount);
        EXPECT_EQ(PlayerPrefs::GetInt("BuyBoosterV2VBomb"), 1);
        EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupInGameItemStore);
        // The reward view does not become the current popup, so it is looked up as an object while
        // the item store is on top.
        EXPECT_NE(engine::Object::FindObjectOfType<ShowRewardView>(), nullptr);
        EXPECT_EQ(profile->PayCount, 0);
    }
}

// Each pack's buy button reports the funnel with its own popup type and logged price, and the
// purchase reports in the order the purchase layer gives.
TEST_F(ShopClicksTest, EachPacksPurchaseReportsItsFunnelUnderItsOwnPopupType) {
    // PayCount is left alone, so both packs are first purchases and both lists hold
    // FIRST_TIME_PURCHASE_M. Afterwards the booster pack leads to the item store and the starter
    // pack to the double-coin shop.
    struct Case {
        PopupType pack;
        const char* popupText;
        float price;
        PopupType afterwards;
    } cases[] = {
        {PopupType::PopupBoosterPackHBomb, "BoosterPackHBomb", BoosterPackPriceDollar, PopupType::PopupInGameItemStore},
        {PopupType::PopupStarterPack, "Starter Pack Popup", StarterPackPriceDollar, PopupType::PopupCoinDoubleShop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.popupText);
        TearDown();
        SetUp();
        Popup* pack = OpenSettled<Popup>(c.pack);
        ASSERT_NE(pack, nullptr);
        Press(pack, "ButtonBuy");
        Frame();
        // What follows the pack (the double-coin shop after the starter pack) reports on its own.
        std::vector<std::string> names = EventNamesWith("PURCHASE");
        // resize would pad a short list with empty names, so the length is checked first.
        ASSERT_GE(names.size(), 7u);
        names.resize(7);
        // The coin, purchase and first-time events fall between the click and the confirmation.
        // The conversion rate comes last, as it sums up the step the popup reached.
        EXPECT_EQ(names, (std::vector<std::string>{"PURCHASE_FUNNEL_POPUP_SHOWN_M_1", "PURCHASE_FUNNEL_BUTTON_CLICKED_M_1",
                                                   "COIN_PURCHASED_M", "PURCHASES_M", "FIRST_TIME_PURCHASE_M",
                                                   "PURCHASE_FUNNEL_CONFIRMED_M_1",
                                                   "PURCHASE_FUNNEL_CONVERSION_RATE_M_1"}));
        const AppEvent* clicked = sink->Last("PURCHASE_FUNNEL_BUTTON_CLICKED_M_1");
        EXPECT_EQ(TextParam(clicked, "TYPE_OF_POPUP"), c.popupText);
        const AppEventValue* price = clicked ? clicked->parameters.Find("PRICE_IN_DOLLAR") : nullptr;
        // Also catches a missing click event, which leaves the pointer null. The value has to be
        // stored as a float, or std::get would throw.
        ASSERT_NE(price, nullptr);
        EXPECT_FLOAT_EQ(std::get<float>(*price), c.price);
        // Last gives the newest event of that name, so this also shows that the popup after the
        // pack has not yet sent a rate of its own.
        const AppEvent* rate = sink->Last("PURCHASE_FUNNEL_CONVERSION_RATE_M_1");
        EXPECT_EQ(TextParam(rate, "TYPE_OF_POPUP"), c.popupText);
        EXPECT_EQ(TextParam(rate, "PURCHASE_STEP_REACHED"), "3. Purchased");
        EXPECT_EQ(popups->CurrentPopupType, c.afterwards);
        EXPECT_TRUE(store->Unfinished().empty());
        // The bought items pop in over whatever follows the pack.
        EXPECT_NE(engine::Object::FindObjectOfType<ShowRewardView>(), nullptr);
    }
}

TEST_F(ShopClicksTest, TheSeasonalPacksButtonsReportTheFunnelAndBuyNothing) {
    profile->PayCount = 1;  // a payer: its close leads to no starter pack
    auto* pack = OpenSettled<PopupPeriodEventPack>(PopupType::PopupPeriodEventChristmasPack);
    ASSERT_NE(pack, nullptr);
    Press(pack, "ButtonBuy");
    Frame();
    // The press is logged as a click, but no purchase starts and the pack stays open.
    EXPECT_TRUE(store->PurchasesStarted().empty());
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupPeriodEventChristmasPack);
    Press(pack, "ButtonClose");
    RunFor(1.0);
    // Without a purchase the funnel shrinks to three events: nothing stands between the click and
    // the rate, and the rate is there once the pack has closed.
    EXPECT_EQ(EventNamesWith("PURCHASE"),
              (std::vector<std::string>{"PURCHASE_FUNNEL_POPUP_SHOWN_M_1", "PURCHASE_FUNNEL_BUTTON_CLICKED_M_1",
                                        "PURCHASE_FUNNEL_CONVERSION_RATE_M_1"}));
    const AppEvent* rate = sink->Last("PURCHASE_FUNNEL_CONVERSION_RATE_M_1");
    EXPECT_EQ(TextParam(rate, "TYPE_OF_POPUP"), "PeriodEventChristmasPack");
    // The click does not raise the step here. The rate still reports the opening step, where a
    // bought pack reports 3. Purchased.
    EXPECT_EQ(TextParam(rate, "PURCHASE_STEP_REACHED"), "1. PopupOpened");
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupNone);
}
