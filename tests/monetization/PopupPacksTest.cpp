// The pack popups over the fake store, and the offers after a won level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameHooks.h"
#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/ServerDataTable.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/AppEventSink.h"
#include "monetization/IAPManager.h"
#include "monetization/OrvikAdManager.h"
#include "monetization/PopupPacks.h"
#include "monetization/ShopCoinCell.h"
#include "monetization/ShowRewardView.h"
#include "monetization/SubscribeWindow.h"
#include "sdk/StoreSdk.h"
#include "tests/ui/UiFixture.h"
#include "ui/KitHooks.h"
#include "screens/hud/PopupInGameItemStore.h"

using S = IAPManager::StoreProductType;
using P = AppEventEnums::PurchaseTypeOfPopup;
using C = AppEventEnums::CoinPurchasedProductType;

namespace {

class PopupPacksTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        store = std::make_shared<sdk::FakeStoreSdk>();
        // Index 10 is the subscription; every other product is a consumable, which can be bought
        // again.
        for (int i = 0; i < IAPManager::ProductCount; ++i)
            store->AddProduct({{IAPManager::productIds[static_cast<size_t>(i)],
                                i == 10 ? sdk::StoreProductKind::Subscription : sdk::StoreProductKind::Consumable},
                               "$1.99", 1.99, "USD", true, false});
        sdk::StoreSdk::Install(store);
        // Replaces the subscribe window's time sync with an empty function, so opening the window
        // starts no sync during the tests.
        SubscribeWindow::startTimeSync = [] {};
        // A closed booster pack leads to the item store through the app's wiring.
        InstallKitHooks();
        profile = PlayerDataManager::Instance();
        IAPManager::Instance();
        Frame();
        Frame();
    }
    void TearDown() override {
        // These hooks are static and outlive the fixture, so they are cleared here to keep one
        // test's wiring out of the next. The base's TearDown runs last.
        SubscribeWindow::startTimeSync = nullptr;
        kitHooks = KitHooks{};
        PopupBoosterPack::openItemStore = nullptr;
        sdk::StoreSdk::Install(nullptr);
        UiTest::TearDown();
    }
    std::shared_ptr<sdk::FakeStoreSdk> store;
    PlayerDataManager* profile = nullptr;
};

}  // namespace

TEST(BoosterPackTable, MapsEachPackTypeToItsProductPopupAnalyticsAndBooster) {
    struct Case {
        BoosterPackType type;
        S product;
        PopupType popup;
        P popupType;
        C coinType;
        ServerItemIndex booster;
        const char* name;
    } cases[] = {
        {BoosterPackType::CandyPack, S::BoosterPackBomb, PopupType::PopupBoosterPackCandyPack, P::BoosterPackBomb,
         C::BoosterPackBomb, ServerItemIndex::BoosterCandyPack, "CandyPack"},
        {BoosterPackType::Hammer, S::BoosterPackHammer, PopupType::PopupBoosterPackHammer, P::BoosterPackHammer,
         C::BoosterPackHammer, ServerItemIndex::BoosterHammer, "Hammer"},
        {BoosterPackType::HBomb, S::BoosterPackHBomb, PopupType::PopupBoosterPackHBomb, P::BoosterPackHBomb,
         C::BoosterPackHBomb, ServerItemIndex::BoosterHBomb, "HBomb"},
        {BoosterPackType::VBomb, S::BoosterPackVBomb, PopupType::PopupBoosterPackVBomb, P::BoosterPackVBomb,
         C::BoosterPackVBomb, ServerItemIndex::BoosterVBomb, "VBomb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BoosterPackInfo* info = FindBoosterPack(c.type);
        // Stops the test if the row is missing, because the lines below read through the pointer.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->product, c.product);
        EXPECT_EQ(info->popup, c.popup);
        EXPECT_EQ(info->purchasePopupType, c.popupType);
        EXPECT_EQ(info->coinPurchaseProductType, c.coinType);
        EXPECT_EQ(info->booster, c.booster);
        EXPECT_STREQ(info->name, c.name);
        // Compares pointers, not contents: looking up by type and by product must lead to the same
        // table row.
        EXPECT_EQ(FindBoosterPackByProduct(c.product), info);
    }
    // The analytics values are the fixed ones.
    EXPECT_EQ(static_cast<int>(P::BoosterPackBomb), 11);
    // The rows above compare by name and would still pass if the enum were reordered. Checking the
    // number catches a shift in the values that are reported.
    EXPECT_EQ(static_cast<int>(C::BoosterPackVBomb), 16);
    // A coin product is sold in the same store but is no booster pack, so the lookup must give
    // null and callers have to allow for it.
    EXPECT_EQ(FindBoosterPackByProduct(S::Coin1), nullptr);
}

TEST_F(PopupPacksTest, TheHammerPackGrantsThenClosesAndLeadsToTheItemStore) {
    // A popup of another type makes the cast null, which the next line turns into a failure before
    // anything is read from it.
    auto* pack = dynamic_cast<PopupBoosterPack*>(popups->Open(PopupType::PopupBoosterPackHammer));
    ASSERT_NE(pack, nullptr);
    Frame();
    EXPECT_EQ(pack->textRatedPrice->GetText(), "$ 1.99");
    pack->OnPressButtonBuy();
    Frame();
    EXPECT_EQ(store->PurchasesStarted().back(), "com.tessaly.mw");
    // Index 0 is the hammer. A new profile holds one of each booster, so the pack's count comes on
    // top of 1.
    EXPECT_EQ(profile->BoosterCount[0], 1 + BoosterPackBoosterCount);
    EXPECT_EQ(profile->Coin(), BoosterPackCoinCount);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("BuyBoosterV2Hammer"), 1);
    // A paid pack also switches on the double coin offer in the shop; unlocking the same pack with
    // videos does not.
    EXPECT_TRUE(profile->EnabledDoubleShopCoin);
    EXPECT_EQ(profile->PayCount, 1);
    // The payment is counted twice over, in the profile and under this stored key, and the two
    // must agree.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("P_Count"), 1);
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupInGameItemStore);
    // The purchase is finished with the store once the goods are granted. Left unfinished, it
    // could be delivered again.
    EXPECT_TRUE(store->Unfinished().empty());
}

TEST_F(PopupPacksTest, TheStarterPackGrantsItsRewardsOnce) {
    auto* pack = dynamic_cast<PopupStarterPack*>(popups->Open(PopupType::PopupStarterPack));
    ASSERT_NE(pack, nullptr);
    Frame();
    pack->OnPressButtonBuy();
    Frame();
    EXPECT_EQ(profile->Coin(), 50);
    // One booster is added to four of the five starting ones; the one at index 2 stays at 1.
    EXPECT_EQ(profile->BoosterCount, (std::array<int, 5>{2, 2, 1, 2, 2}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("StarterPack_BUY"), 1);
    EXPECT_TRUE(profile->EnabledDoubleShopCoin);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("P_Total"), StarterPackPriceDollar);
}

TEST_F(PopupPacksTest, OffersAfterAWonLevelLeadOnToTheClearPopup) {
    struct Case {
        // The level just played decides the offer. After level 1 it is the starter pack unless
        // already bought, and after levels 5 and 10 it is the subscription unless already active.
        // After level 3 there is none. The last row shows that owning the starter pack does not
        // block the subscription.
        int currentLevel, lastPlayed;
        bool bought, subscribed;
        const char* opened;  // "starter", "vip" or none
    } cases[] = {
        {2, 1, false, false, "starter"}, {2, 1, true, false, nullptr}, {6, 5, false, false, "vip"},
        {6, 5, false, true, nullptr},    {4, 3, false, false, nullptr}, {11, 10, true, false, "vip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.currentLevel) + (c.opened ? c.opened : "-"));
        TearDown();
        SetUp();
        if (c.bought) engine::PlayerPrefs::SetInt("StarterPack_BUY", 1);
        // The receipt is what tells the offer code that the subscription is active.
        store->SetReceipt(IAPManager::SubscriptionId, c.subscribed);
        int clears = 0;
        // The callback stands for opening the clear popup. It is handed over here and has to wait
        // until the offer is closed.
        bool opened = OpenPurchaseOfferAfterWin(c.currentLevel, c.lastPlayed, [&] { ++clears; });
        Frame();
        EXPECT_EQ(opened, c.opened != nullptr);
        // The return value tells the caller that no offer opened, so for these rows there is
        // nothing to close and no callback to wait for.
        if (!c.opened) continue;
        EXPECT_EQ(clears, 0);
        if (std::string(c.opened) == "starter") {
            ASSERT_EQ(popups->CurrentPopupType, PopupType::PopupStarterPack);
            // Each offer is closed by its own route: the starter pack through the popup stack, the
            // subscribe window through its static instance and close button.
            popups->CurrentPopup()->OnEventClose();
        } else {
            ASSERT_NE(SubscribeWindow::instance.Get(), nullptr);
            SubscribeWindow::instance->CloseButton();
        }
        RunFor(1.0);
        // Exactly one call: with none the player would be stuck after the offer, and with two the
        // clear popup would open twice.
        EXPECT_EQ(clears, 1);
    }
}

namespace {

// The purchase events in the order they went out.
std::vector<std::string> PurchaseEventNames(const CapturingAppEventSink& sink) {
    std::vector<std::string> out;
    // A search for the fragment also lets through names such as COIN_PURCHASED_M and PURCHASES_M.
    // COIN_EARNED_M does not contain it, so it is named separately.
    for (const auto& e : sink.events)
        if (e.name.find("PURCHASE") != std::string::npos || e.name == "COIN_EARNED_M") out.push_back(e.name);
    return out;
}

size_t PoppedItems(ShowRewardView* view) {
    size_t n = 0;
    // Counts only active children with the item name, so hidden items and other children of the
    // container do not add to the number. The view must not be null.
    for (engine::Transform* child : view->reawrdContainer->transform()->children())
        if (child->gameObject()->name() == "RewardItem" && child->gameObject()->activeSelf()) ++n;
    return n;
}

ShowRewardView* FindPopIn() {
    // Gives null once the view has gone, which the tests use as the sign that the reward display
    // is over or never began.
    return engine::Object::FindObjectOfType<ShowRewardView>();
}

}  // namespace

TEST_F(PopupPacksTest, TheHammerPackReportsItsPurchaseThenLeadsOnAndPopsBothItemsIn) {
    auto sink = std::make_shared<CapturingAppEventSink>();
    // Installed before the pack opens, because the first expected event is sent when the popup is
    // shown.
    AppEventSink::Install(sink);
    auto* pack = dynamic_cast<PopupBoosterPack*>(popups->Open(PopupType::PopupBoosterPackHammer));
    ASSERT_NE(pack, nullptr);
    Frame();
    pack->OnPressButtonBuy();
    Frame();
    // Taken out before the checks, so a failing ASSERT cannot leave it installed. The local
    // pointer keeps the captured events readable.
    AppEventSink::Install(nullptr);
    // The order is part of the check: shown and clicked come before the purchase, then the
    // purchase and its earnings, and the confirmed and conversion events last.
    EXPECT_EQ(PurchaseEventNames(*sink),
              (std::vector<std::string>{"PURCHASE_FUNNEL_POPUP_SHOWN_M_1", "PURCHASE_FUNNEL_BUTTON_CLICKED_M_1",
                                        "COIN_PURCHASED_M", "PURCHASES_M", "COIN_EARNED_M", "FIRST_TIME_PURCHASE_M",
                                        "PURCHASE_FUNNEL_CONFIRMED_M_1", "PURCHASE_FUNNEL_CONVERSION_RATE_M_1"}));
    // The item store follows, set up for the hammer.
    ASSERT_EQ(popups->CurrentPopupType, PopupType::PopupInGameItemStore);
    auto* items = dynamic_cast<PopupInGameItemStore*>(popups->CurrentPopup());
    ASSERT_NE(items, nullptr);
    // The digit in the text key is the booster's index, 0 for the hammer, which shows that the
    // store opened for the right item.
    EXPECT_EQ(items->TextTitle->GetText(), LocalizeUtil::GetText("BoosterTitle0"));
    // The hammer pops in at once, the coins 0.8 s later; the coin bar waits for the coins.
    ShowRewardView* view = FindPopIn();
    ASSERT_NE(view, nullptr);
    Frame();
    EXPECT_EQ(PoppedItems(view), 1u);
    // Holding the labels keeps the coin bar from showing the new total before the coins have
    // visibly arrived.
    EXPECT_TRUE(UIManager::holdOnUpdateCoin);
    RunFor(0.7);
    // At 0.7 s only the hammer is there, and at 0.9 s both are, which brackets the 0.8 s gap.
    EXPECT_EQ(PoppedItems(view), 1u);
    RunFor(0.2);
    EXPECT_EQ(PoppedItems(view), 2u);
    RunFor(8.0);
    EXPECT_EQ(FindPopIn(), nullptr);
    EXPECT_FALSE(UIManager::holdOnUpdateCoin);
    // The coins were credited at purchase. The display adds nothing to the balance, so it still
    // equals a single grant.
    EXPECT_EQ(profile->Coin(), BoosterPackCoinCount);
}

TEST_F(PopupPacksTest, ACancelKeepsAPackOpenAndOtherFailuresReportIt) {
    struct Case {
        PopupType pack;
        sdk::StorePurchaseFailure reason;
        PopupType top;
    } cases[] = {
        {PopupType::PopupBoosterPackVBomb, sdk::StorePurchaseFailure::UserCancelled, PopupType::PopupBoosterPackVBomb},
        {PopupType::PopupBoosterPackVBomb, sdk::StorePurchaseFailure::PaymentDeclined, PopupType::PopupInAppPurchaseFailed},
        {PopupType::PopupStarterPack, sdk::StorePurchaseFailure::UserCancelled, PopupType::PopupStarterPack},
        {PopupType::PopupStarterPack, sdk::StorePurchaseFailure::Unknown, PopupType::PopupInAppPurchaseFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.pack)) + "/" + std::to_string(static_cast<int>(c.reason)));
        TearDown();
        SetUp();
        auto sink = std::make_shared<CapturingAppEventSink>();
        AppEventSink::Install(sink);
        Popup* pack = popups->Open(c.pack);
        ASSERT_NE(pack, nullptr);
        Frame();
        // Set before the press, since the store uses this outcome for the purchase that the press
        // starts.
        store->SetPurchaseOutcome(c.reason);
        // The two packs are pressed through their own types. Just one of these casts succeeds for
        // each row, so one purchase starts.
        if (auto* b = dynamic_cast<PopupBoosterPack*>(pack)) b->OnPressButtonBuy();
        if (auto* s = dynamic_cast<PopupStarterPack*>(pack)) s->OnPressButtonBuy();
        Frame();
        AppEventSink::Install(nullptr);
        // A player who cancels goes back to the pack, while any other failure puts the failure
        // popup on top.
        EXPECT_EQ(popups->CurrentPopupType, c.top);
        const bool cancelled = c.reason == sdk::StorePurchaseFailure::UserCancelled;
        // The cancelled event goes out for a cancel and must be absent for the other failures, or
        // the two would blur in the figures.
        EXPECT_EQ(sink->Last("PURCHASE_FUNNEL_CANCELED_M_1") != nullptr, cancelled);
        // Whatever the reason, a failed purchase counts no payment, grants no coins and shows no
        // reward view.
        EXPECT_EQ(profile->PayCount, 0);
        EXPECT_EQ(profile->Coin(), 0);
        EXPECT_EQ(FindPopIn(), nullptr);
    }
}

TEST_F(PopupPacksTest, VideosUnlockABoosterPackOnlyOnCompletionAndPayNothing) {
    auto* pack = dynamic_cast<PopupBoosterPack*>(popups->Open(PopupType::PopupBoosterPackHammer));
    ASSERT_NE(pack, nullptr);
    Frame();
    ASSERT_NE(pack->VideoCell(), nullptr);
    engine::Text* adCount = pack->VideoCell()->adCount.Get();
    ASSERT_NE(adCount, nullptr);
    EXPECT_EQ(adCount->GetText(), "(0/20)");
    auto sink = std::make_shared<CapturingAppEventSink>();
    AppEventSink::Install(sink);
    // Starts two videos short of the twenty needed, so that one step below the goal and the goal
    // itself can both be checked.
    engine::PlayerPrefs::SetInt("productType_BoosterPackHammer", 18);
    pack->WatchAdsToUnlock();
    // Asking for a video only registers this listener; calling it by hand below plays the part of
    // a video watched to the end.
    ASSERT_TRUE(OrvikAdManager::adsFinishListerner);
    EXPECT_EQ(RechargeManager::GetAlreadyWatchCount(S::BoosterPackHammer), 18);  // asking is no video
    OrvikAdManager::adsFinishListerner();
    // 18 + 1 = 19, one short of the goal, so the label moves but nothing is granted yet.
    EXPECT_EQ(adCount->GetText(), "(19/20)");
    EXPECT_EQ(profile->Coin(), 0);
    pack->WatchAdsToUnlock();
    OrvikAdManager::adsFinishListerner();
    Frame();
    EXPECT_EQ(profile->BoosterCount[0], 1 + BoosterPackBoosterCount);
    EXPECT_EQ(profile->Coin(), BoosterPackCoinCount);
    // Reaching twenty grants the pack and sets the count back to zero, so the next unlock starts
    // from the beginning.
    EXPECT_EQ(RechargeManager::GetAlreadyWatchCount(S::BoosterPackHammer), 0);
    // The bought flag and the item store follow as they do after a paid purchase; only the payment
    // records below differ.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("BuyBoosterV2Hammer"), 1);
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupInGameItemStore);
    // No money changed hands.
    EXPECT_EQ(profile->PayCount, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("P_Count", 0), 0);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("P_Total", 0), 0.0f);
    EXPECT_FALSE(profile->EnabledDoubleShopCoin);
    EXPECT_TRUE(store->PurchasesStarted().empty());
    AppEventSink::Install(nullptr);
    EXPECT_EQ(sink->Last("PURCHASES_M"), nullptr);
    EXPECT_EQ(sink->Last("FIRST_TIME_PURCHASE_M"), nullptr);
}

TEST_F(PopupPacksTest, TheStarterPacksCloseLeadsToTheDoubleCoinShopWhileItIsOn) {
    // The double coin flag decides where closing leads. It may be on beforehand or be switched on
    // by the purchase itself, so the first and third rows, which both start with it off, end
    // differently.
    struct Case {
        bool flagBefore, buy;
        SceneType scene;
        PopupType top;
        bool coinBarShown;
    } cases[] = {
        {false, false, SceneType::Lobby, PopupType::PopupNone, true},
        {true, false, SceneType::Lobby, PopupType::PopupCoinDoubleShop, true},
        {false, true, SceneType::Lobby, PopupType::PopupCoinDoubleShop, true},
        {false, false, SceneType::Game, PopupType::PopupNone, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.flagBefore) + std::to_string(c.buy) + std::to_string(static_cast<int>(c.scene)));
        TearDown();
        SetUp();
        // Scene and flag are set before the pack opens, so they hold throughout its life,
        // including when it closes.
        scenes->CurrentSceneType = c.scene;
        profile->EnabledDoubleShopCoin = c.flagBefore;
        auto* pack = dynamic_cast<PopupStarterPack*>(popups->Open(PopupType::PopupStarterPack));
        ASSERT_NE(pack, nullptr);
        Frame();
        if (c.buy) pack->OnPressButtonBuy();
        else pack->OnEventClose();
        Frame();
        EXPECT_EQ(popups->CurrentPopupType, c.top);
        // The coin bar is checked only when no popup is left. It must come back in the lobby and
        // stay hidden in a game.
        if (c.top == PopupType::PopupNone) {
            EXPECT_EQ(ui->canvasCoin->transform()->parent()->gameObject()->activeSelf(), c.coinBarShown);
        }
        // Rewards pop in only after a purchase; closing alone must not show them.
        EXPECT_EQ(FindPopIn() != nullptr, c.buy);
    }
}

TEST_F(PopupPacksTest, ThePopInShowsOnlyKindsItHasASpriteFor) {
    ShowRewardView* view = ShowRewardView::LoadPrefab(
        {ServerItemIndex::RedpackScore, ServerItemIndex::BoosterShuffle, ServerItemIndex::None, ServerItemIndex::BoosterVBomb},
        {5, 1, 3, 2});
    ASSERT_NE(view, nullptr);
    // Long enough for two items 0.8 s apart. If the skipped kinds took up a place in the timing,
    // the second shown item would come too late.
    RunFor(1.0);
    ASSERT_EQ(PoppedItems(view), 2u);
    std::vector<std::string> counts;
    // The labels are read in child order, so this also checks that the items keep the order they
    // were given in.
    for (engine::Transform* child : view->reawrdContainer->transform()->children())
        if (child->gameObject()->name() == "RewardItem" && child->gameObject()->activeSelf())
            counts.push_back(child->Find("Text")->gameObject()->GetComponent<engine::Text>()->GetText());
    EXPECT_EQ(counts, (std::vector<std::string>{"x1", "x2"}));
    RunFor(4.0);
    EXPECT_EQ(FindPopIn(), nullptr);
}

TEST_F(PopupPacksTest, HeldCoinLabelsAreLetGoWhenNoCoinFlightCanCome) {
    struct Case {
        ServerItemIndex kind;
        bool destroyEarly;
    } cases[] = {
        {ServerItemIndex::BoosterHammer, false},  // no coins among the items
        {ServerItemIndex::Coin, true},            // the view goes before its coins leave
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Set by hand, as a purchase would do. The view takes over the duty of letting go, since
        // labels left on hold would keep showing an old total.
        UIManager::holdOnUpdateCoin = true;
        ShowRewardView* view = ShowRewardView::LoadPrefab({c.kind}, {50});
        ASSERT_NE(view, nullptr);
        Frame();
        if (c.destroyEarly) {
            // Confirms that the hold is still on while coins are pending, so the release seen
            // below comes from destroying the view.
            EXPECT_TRUE(UIManager::holdOnUpdateCoin);
            engine::Object::Destroy(view->gameObject());
            Frame();
        }
        // With no coins among the items, the hold ends within the first frame; in the other row it
        // ends when the view is destroyed.
        EXPECT_FALSE(UIManager::holdOnUpdateCoin);
        // Lets this row's view run out before the next row sets the hold again.
        RunFor(6.0);
    }
}

TEST_F(PopupPacksTest, ClosingEachPackOpensTheItemStoreOfItsOwnBooster) {
    // Walks the table itself, so a pack added there is covered without changing this test.
    for (const BoosterPackInfo& info : BoosterPackTable()) {
        SCOPED_TRACE(info.name);
        auto* pack = dynamic_cast<PopupBoosterPack*>(popups->Open(info.popup));
        ASSERT_NE(pack, nullptr);
        Frame();
        pack->OnEventClose();
        Frame();
        ASSERT_EQ(popups->CurrentPopupType, PopupType::PopupInGameItemStore);
        EXPECT_FALSE(popups->IsOpendPopupObject(info.popup)) << "the pack leaves before the store opens";
        auto* items = dynamic_cast<PopupInGameItemStore*>(popups->CurrentPopup());
        ASSERT_NE(items, nullptr);
        // The table holds a server item index, while the title key uses the booster type's number,
        // so one is converted to the other first.
        const int kind = static_cast<int>(ServerDataTable::GetBoosterTypeFromServerItemIndex(info.booster));
        EXPECT_EQ(items->TextTitle->GetText(), LocalizeUtil::GetText("BoosterTitle" + std::to_string(kind)));
        // Clears the item store away, so that the next pack opens on an empty stack and the top
        // popup belongs to its own row.
        popups->CloseAllPopup(false);
        Frame();
    }
}

TEST_F(PopupPacksTest, WithoutTheStoreHookAClosedPackLeavesNothingOpen) {
    // SetUp has wired this hook. It is copied here and put back once the close has run, before the
    // final check.
    const auto wired = PopupBoosterPack::openItemStore;
    PopupBoosterPack::openItemStore = nullptr;
    auto* pack = dynamic_cast<PopupBoosterPack*>(popups->Open(PopupType::PopupBoosterPackHammer));
    ASSERT_NE(pack, nullptr);
    Frame();
    // The pack has to manage with an unset hook: it closes and opens nothing after itself.
    pack->OnEventClose();
    Frame();
    PopupBoosterPack::openItemStore = wired;
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupNone);
}
