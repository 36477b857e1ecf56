// The pack popups over the fake store, and the offers after a won level.
#include <gtest/gtest.h>

#include <memory>

#include "core/PlayerDataManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/IAPManager.h"
#include "monetization/PopupPacks.h"
#include "monetization/SubscribeWindow.h"
#include "sdk/StoreSdk.h"
#include "tests/ui/UiFixture.h"

using S = IAPManager::StoreProductType;
using P = AppEventEnums::PurchaseTypeOfPopup;
using C = AppEventEnums::CoinPurchasedProductType;

namespace {

class PopupPacksTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        store = std::make_shared<sdk::FakeStoreSdk>();
        for (int i = 0; i < IAPManager::ProductCount; ++i)
            store->AddProduct({{IAPManager::productIds[static_cast<size_t>(i)],
                                i == 10 ? sdk::StoreProductKind::Subscription : sdk::StoreProductKind::Consumable},
                               "$1.99", 1.99, "USD", true, false});
        sdk::StoreSdk::Install(store);
        SubscribeWindow::startTimeSync = [] {};
        profile = PlayerDataManager::Instance();
        IAPManager::Instance();
        Frame();
        Frame();
    }
    void TearDown() override {
        SubscribeWindow::startTimeSync = nullptr;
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
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->product, c.product);
        EXPECT_EQ(info->popup, c.popup);
        EXPECT_EQ(info->purchasePopupType, c.popupType);
        EXPECT_EQ(info->coinPurchaseProductType, c.coinType);
        EXPECT_EQ(info->booster, c.booster);
        EXPECT_STREQ(info->name, c.name);
        EXPECT_EQ(FindBoosterPackByProduct(c.product), info);
    }
    // The analytics values are the fixed ones.
    EXPECT_EQ(static_cast<int>(P::BoosterPackBomb), 11);
    EXPECT_EQ(static_cast<int>(C::BoosterPackVBomb), 16);
    EXPECT_EQ(FindBoosterPackByProduct(S::Coin1), nullptr);
}

TEST_F(PopupPacksTest, TheHammerPackGrantsThenClosesAndLeadsToTheItemStore) {
    auto* pack = dynamic_cast<PopupBoosterPack*>(popups->Open(PopupType::PopupBoosterPackHammer));
    ASSERT_NE(pack, nullptr);
    Frame();
    EXPECT_EQ(pack->textRatedPrice->GetText(), "$ 1.99");
    pack->OnPressButtonBuy();
    Frame();
    EXPECT_EQ(store->PurchasesStarted().back(), "com.tessaly.mw");
    EXPECT_EQ(profile->BoosterCount[0], 1 + BoosterPackBoosterCount);
    EXPECT_EQ(profile->Coin(), BoosterPackCoinCount);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("BuyBoosterV2Hammer"), 1);
    EXPECT_TRUE(profile->EnabledDoubleShopCoin);
    EXPECT_EQ(profile->PayCount, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("P_Count"), 1);
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupInGameItemStore);
    EXPECT_TRUE(store->Unfinished().empty());
}

TEST_F(PopupPacksTest, TheStarterPackGrantsItsRewardsOnce) {
    auto* pack = dynamic_cast<PopupStarterPack*>(popups->Open(PopupType::PopupStarterPack));
    ASSERT_NE(pack, nullptr);
    Frame();
    pack->OnPressButtonBuy();
    Frame();
    EXPECT_EQ(profile->Coin(), 50);
    EXPECT_EQ(profile->BoosterCount, (std::array<int, 5>{2, 2, 1, 2, 2}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("StarterPack_BUY"), 1);
    EXPECT_TRUE(profile->EnabledDoubleShopCoin);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("P_Total"), StarterPackPriceDollar);
}

TEST_F(PopupPacksTest, OffersAfterAWonLevelLeadOnToTheClearPopup) {
    struct Case {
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
        store->SetReceipt(IAPManager::SubscriptionId, c.subscribed);
        int clears = 0;
        bool opened = OpenPurchaseOfferAfterWin(c.currentLevel, c.lastPlayed, [&] { ++clears; });
        Frame();
        EXPECT_EQ(opened, c.opened != nullptr);
        if (!c.opened) continue;
        EXPECT_EQ(clears, 0);
        if (std::string(c.opened) == "starter") {
            ASSERT_EQ(popups->CurrentPopupType, PopupType::PopupStarterPack);
            popups->CurrentPopup()->OnEventClose();
        } else {
            ASSERT_NE(SubscribeWindow::instance.Get(), nullptr);
            SubscribeWindow::instance->CloseButton();
        }
        RunFor(1.0);
        EXPECT_EQ(clears, 1);
    }
}
