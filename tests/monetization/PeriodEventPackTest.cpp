// The seasonal calendar, the seasonal pack's countdown, price and close, and its bought flag.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "core/PlayerDataManager.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/EncryptedPrefs.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/IAPManager.h"
#include "monetization/PeriodEventData.h"
#include "monetization/PopupPacks.h"
#include "sdk/StoreSdk.h"
#include "tests/ui/UiFixture.h"

using engine::DateTime;
using engine::DateTimeKind;

namespace {

void SetLocalClock(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    // The clock takes milliseconds since the Unix epoch. Converting from local time uses the zone
    // offset, so the offset has to be set before this is called.
    DateTime::SetClock(DateTime(year, month, day, hour, minute, second, 0, DateTimeKind::Local).ToUnixSeconds() * 1000);
}

class PeriodEventPackTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A zone away from UTC, so that a window kept in UTC would show.
        DateTime::SetTimeZoneOffset(8 * 3600);
        // With the offset of eight hours, 15:00 here is 07:00 UTC. The window's first local
        // midnight is 16:00 UTC on the day before, so mixing up the two would move its edges.
        SetLocalClock(2026, 12, 22, 15, 0, 0);
        store = std::make_shared<sdk::FakeStoreSdk>();
        for (int i = 0; i < IAPManager::ProductCount; ++i)
            store->AddProduct({{IAPManager::productIds[static_cast<size_t>(i)], sdk::StoreProductKind::Consumable},
                               "$1.99", 1.99, "USD", true, false});
        // The store goes in before IAPManager is first asked for, so the manager meets the fake
        // with its products already listed.
        sdk::StoreSdk::Install(store);
        profile = PlayerDataManager::Instance();
        IAPManager::Instance();
        Frame();
    }
    void TearDown() override {
        sdk::StoreSdk::Install(nullptr);
        UiTest::TearDown();
    }
    PopupPeriodEventPack* Open() {
        // The cast gives null when a popup of another type, or none, opened; callers check for
        // that. The frame after it lets the pack fill in its labels.
        auto* pack = dynamic_cast<PopupPeriodEventPack*>(popups->Open(PopupType::PopupPeriodEventChristmasPack));
        Frame();
        return pack;
    }
    std::shared_ptr<sdk::FakeStoreSdk> store;
    PlayerDataManager* profile = nullptr;
};

}  // namespace

TEST_F(PeriodEventPackTest, TheChristmasWindowRunsFromTheTwentiethUpToTheThirtyFirstLocalTime) {
    struct Case {
        // The window includes its start and excludes its end: midnight on the 20th is in, 23:59:59
        // on the 30th is the last second in, and midnight on the 31st is out.
        int month, day, hour, minute, second;
        PeriodEvent current;
    } cases[] = {
        {12, 19, 23, 59, 59, PeriodEvent::None},      {12, 20, 0, 0, 0, PeriodEvent::Christmas},
        {12, 25, 12, 0, 0, PeriodEvent::Christmas},   {12, 30, 23, 59, 59, PeriodEvent::Christmas},
        {12, 31, 0, 0, 0, PeriodEvent::None},         {1, 2, 0, 0, 0, PeriodEvent::None},
        {7, 1, 0, 0, 0, PeriodEvent::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "-" + std::to_string(c.day) + " " + std::to_string(c.hour));
        SetLocalClock(2026, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(PeriodEventData::GetCurrentPeriodEvent(), c.current);
        // The bounds take the clock's year and do not depend on being inside the window, so the
        // January and July rows expect the same two dates.
        EXPECT_EQ(PeriodEventData::GetPeriodStartDateTime(PeriodEvent::Christmas).ToString(), "2026-12-20 00:00:00");
        EXPECT_EQ(PeriodEventData::GetPeriodEndDateTime(PeriodEvent::Christmas).ToString(), "2026-12-31 00:00:00");
        // No other event has a window: it starts and ends now.
        EXPECT_EQ(PeriodEventData::GetPeriodEndDateTime(PeriodEvent::None), DateTime::Now());
    }
}

TEST_F(PeriodEventPackTest, TheCountdownRunsToTheWindowsEndAndStopsAtZero) {
    PopupPeriodEventPack* pack = Open();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->endDateTime.ToString(), "2026-12-31 00:00:00");
    // From 15:00 on the 22nd, eight days reach 15:00 on the 30th, and nine more hours reach
    // midnight on the 31st.
    EXPECT_EQ(pack->TextRemainTime->GetText(), "8d:09:00:00");
    // Under an hour the label shows minutes and seconds, from 3600 s it adds hours and from 86400
    // s days. The last row is minus one day, one hour, one minute and one second, so a missing
    // clamp would show in every field.
    struct Case {
        double left;  // seconds to the end
        const char* shown;
    } cases[] = {
        {3599, "59:59"},          {3600, "01:00:00"},       {86399, "23:59:59"}, {86400, "1d:00:00:00"},
        {59.6, "00:59"},  // whole seconds, not rounded up
        {0, "00:00"},             {-1, "00:00"},            {-90061, "00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        // Moving the end instead of the clock gives exact remainders. The rows at 3600 and 86400
        // sit right on a format change, so they rely on the clock standing still during Frame().
        pack->endDateTime = DateTime::Now().AddSeconds(c.left);
        Frame();
        EXPECT_EQ(pack->TextRemainTime->GetText(), c.shown);
    }
}

TEST_F(PeriodEventPackTest, ThePackShowsItsContentsAndItsPressBuysNothing) {
    PopupPeriodEventPack* pack = Open();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->TextDiscountRate->GetText(), "60% off");
    EXPECT_EQ(pack->TextRewardCoinCount->GetText(), "x500");
    ASSERT_EQ(pack->TextRewardBoosterCount.size(), 4u);
    EXPECT_EQ(pack->TextRewardBoosterCount[0]->GetText(), "x2");
    // The seasonal product lies past the product table: the template's prices stay.
    EXPECT_EQ(pack->TextRatedPrice->GetText(), "$ 4.99");
    EXPECT_EQ(pack->TextOldPrice->GetText(), "$ 12.48");
    pack->OnPressButtonBuy();
    Frame();
    // With no product to sell, the press must start no purchase, leave the pack open and keep the
    // bought flag off.
    EXPECT_TRUE(store->PurchasesStarted().empty());
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupPeriodEventChristmasPack);
    EXPECT_FALSE(PeriodEventData::AlreadyBuyPeriodEventPack(PeriodEvent::Christmas));
}

TEST_F(PeriodEventPackTest, APaymentDeliveredAfterThePackHasClosedStillGrantsItsContents) {
    PopupPeriodEventPack* pack = Open();
    ASSERT_NE(pack, nullptr);
    // The callback is taken while the pack is open and run after it has gone, so it must not reach
    // back into the popup. This is how a payment confirmed late still pays out.
    IAPManager::SuccessCallback delivered = pack->DeliveredGrant();
    popups->CloseAllPopup(true);
    Frame();
    ASSERT_NE(popups->CurrentPopupType, PopupType::PopupPeriodEventChristmasPack);
    delivered({"seasonal", "t-2", ""});
    EXPECT_EQ(profile->Coin(), 500);
    // Each booster starts at 1 and the pack adds 2 to four of the five, leaving the one at index 2
    // alone.
    EXPECT_EQ(profile->BoosterCount, (std::array<int, 5>{3, 3, 1, 3, 3}));
    EXPECT_TRUE(PeriodEventData::AlreadyBuyPeriodEventPack(PeriodEvent::Christmas));
    EXPECT_EQ(profile->PayCount, 1);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("P_Total"), 4.99f);
}

TEST(PeriodEventOldPrice, DividesTheDiscountBackOutAndShowsNoneAtAFullDiscount) {
    sdk::StoreProduct product;
    product.localizedPrice = 2.5;
    product.isoCurrencyCode = "EUR";
    struct Case {
        int rate;
        std::optional<std::string> shown;
    } cases[] = {
        {0, "EUR 2.5"}, {50, "EUR 5"}, {75, "EUR 10"}, {99, "EUR 250"},
        {100, std::nullopt}, {150, std::nullopt}, {-10, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(PeriodEventOldPriceText(product, c.rate), c.shown);
    }
}

TEST_F(PeriodEventPackTest, ClosingOffersTheStarterPackToANonPayerFromLevelFifty) {
    struct Case {
        int payCount, level;
        bool starter;
    } cases[] = {{0, 50, true}, {0, 120, true}, {0, 49, false}, {1, 50, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.payCount) + "/" + std::to_string(c.level));
        // Each row gets a fresh profile and popup stack. The framework has already run SetUp once
        // and will run TearDown after the test, so this order keeps the calls paired.
        TearDown();
        SetUp();
        // Set after SetUp, which fetches the profile pointer again and starts from fresh values.
        profile->PayCount = c.payCount;
        profile->CurrentLevelNo = c.level;
        PopupPeriodEventPack* pack = Open();
        ASSERT_NE(pack, nullptr);
        pack->OnEventClose();
        Frame();
        // Both conditions must hold: no payment so far and level 50 or above. Level 49 fails by
        // one, and a single payment is enough to rule the offer out.
        EXPECT_EQ(popups->CurrentPopupType, c.starter ? PopupType::PopupStarterPack : PopupType::PopupNone);
    }
}

TEST_F(PeriodEventPackTest, APurchaseGrantsTheContentsSetsTheFlagAndRecordsThePayment) {
    PopupPeriodEventPack* pack = Open();
    ASSERT_NE(pack, nullptr);
    // Called directly because pressing the button starts no purchase for this product.
    pack->OnPurchaseSuccess({"seasonal", "t-1", ""});
    EXPECT_EQ(profile->Coin(), 500);
    EXPECT_EQ(profile->BoosterCount, (std::array<int, 5>{3, 3, 1, 3, 3}));
    EXPECT_TRUE(PeriodEventData::AlreadyBuyPeriodEventPack(PeriodEvent::Christmas));
    // Reads the stored flag by its key, so renaming the key would fail here; players who had
    // already bought would lose their flag.
    EXPECT_TRUE(engine::EncryptedPrefs::GetBool("BuyPackageChristmas"));
    EXPECT_EQ(profile->PayCount, 1);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("P_Total"), 4.99f);
    EXPECT_NE(popups->CurrentPopupType, PopupType::PopupPeriodEventChristmasPack);
}
