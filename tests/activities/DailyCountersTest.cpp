// The flying box's weighted draw and the per-day counters beside their date stamps.
#include <gtest/gtest.h>

#include "activities/BeastMgr.h"
#include "activities/RandomMgr.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/core/StoreFixture.h"

namespace {

// Checks the flying box's draw against the rate table, which InitConfig sets up anew for each
// test: fixed values of r pin the row boundaries, and random draws show that leaving out the
// packet does not alter the shared table.
class DrawTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        RandomMgr::InitConfig();
    }
};

// The value r is measured against the running sum of the rates, and a row includes its upper end:
// 0.4 is still the packet's, 0.42 is the next row's. With isNotPack the packet's 0.4 drops out, so
// even 0.0 lands on BoosterHBomb and 0.6 is already the coins' end.
TEST_F(DrawTest, ABoundaryBelongsToTheEarlierRow) {
    struct Case {
        float r;
        bool isNotPack;
        ServerItemIndex want;
    };
    for (const Case& c : {Case{0.0f, false, ServerItemIndex::RedpackScore},
                          Case{0.4f, false, ServerItemIndex::RedpackScore},
                          Case{0.42f, false, ServerItemIndex::BoosterHBomb},
                          Case{0.5f, false, ServerItemIndex::BoosterVBomb},
                          Case{0.61f, false, ServerItemIndex::Coin},
                          Case{1.0f, false, ServerItemIndex::Coin},
                          Case{0.0f, true, ServerItemIndex::BoosterHBomb},
                          Case{0.05f, true, ServerItemIndex::BoosterHBomb},
                          Case{0.6f, true, ServerItemIndex::Coin}}) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << " isNotPack " << c.isNotPack);
        EXPECT_EQ(RandomMgr::SelectAt(c.r, c.isNotPack).rewardType, c.want);
    }
}

TEST_F(DrawTest, ADrawWithoutThePacketLeavesTheSixRowsInOrder) {
    // A copy, not a reference, so the comparison below is with the table as it was before the
    // draws.
    const std::vector<RangeConfig> before = RandomMgr::flyBoxRates;
    // At a rate of 0.4, a packet that was not left out would be missed 200 times in a row with a
    // chance of 0.6 to the power of 200, practically never.
    for (int i = 0; i < 200; ++i)
        EXPECT_NE(RandomMgr::GetRandomSelectType(RandomType::FlyBox, true).rewardType, ServerItemIndex::RedpackScore);
    // An ASSERT, because the loop below indexes the table and must not run on a shortened one.
    ASSERT_EQ(RandomMgr::flyBoxRates.size(), 6u);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(RandomMgr::flyBoxRates[i].rewardType, before[i].rewardType);
        EXPECT_FLOAT_EQ(RandomMgr::flyBoxRates[i].rate, before[i].rate);
    }
}

// ToString returns just the type's name; the kind and the rate go to the log, so both are checked.
TEST_F(DrawTest, ARowSaysItsKindAndRate) {
    EXPECT_EQ(RandomMgr::flyBoxRates.front().ToString(), "RangeConfig");
    EXPECT_TRUE(Logged("rewardType:RedpackScore rate:0.4"));
}

// Each counter sits in PlayerPrefs beside a stamp, and a read resets it when the stamp's day has
// passed. Tests move the clock or write stamps by hand and then read the counter.
class DailyCountersTest : public StoreTest {
protected:
    // The fixed clock (UTC+0) at a local hour.
    static void At(int year, int month, int day, int hour = 12) {
        // The clock takes milliseconds, hence the factor of 1000.
        engine::DateTime::SetClock(engine::DateTime(year, month, day, hour).ToUnixSeconds() * 1000);
    }
};

TEST_F(DailyCountersTest, AStampOfYesterdayResetsTheBoxesAndTheShakes) {
    At(2024, 3, 6);
    // The box count runs down from 50 and the shakes run up from 0. This first read sets the 50
    // that the update lowers to 49.
    BeastMgr::GetBoxTimes();
    BeastMgr::UpdateBoxTimes();
    BeastMgr::UpdateTodayClickShakeCount();
    BeastMgr::UpdateTodayClickShakeCount();
    EXPECT_EQ(BeastMgr::GetBoxTimes(), 49);
    EXPECT_EQ(BeastMgr::GetTodayClickShakeCount(), 2);
    // Only twelve hours after the last use, but past midnight: the calendar date decides, not 24
    // hours gone by.
    At(2024, 3, 7, 0);
    EXPECT_EQ(BeastMgr::GetBoxTimes(), 50);
    EXPECT_EQ(BeastMgr::GetTodayClickShakeCount(), 0);
    BeastMgr::UpdateTodayReceiveFirecrackerCount();
    EXPECT_EQ(BeastMgr::GetTodayReceiveFirecrackerCount(), 1);
}

TEST_F(DailyCountersTest, WhichStampsCountAsToday) {
    const engine::DateTime feb1(2024, 2, 1, 9, 0, 0);
    struct Case {
        const char* stamp;
        bool today;
    };
    // Whole dates are compared: 31 January has a higher day than 1 February and is still earlier.
    // The time of day does not count, so 23:59:59 passes at 09:00. A later date counts as today,
    // so setting the clock back earns no new boxes. Unreadable stamps, including the impossible 30
    // February, do not count.
    for (const Case& c : {Case{"2024-02-01", true}, Case{"2024-02-01 23:59:59", true}, Case{"2024-01-31 23:59:59", false},
                          Case{"2023-12-31", false}, Case{"2025-03-05", true},  // the clock set back: kept
                          Case{"", false}, Case{"yesterday", false}, Case{"2024-02-30", false}}) {
        SCOPED_TRACE(c.stamp);
        EXPECT_EQ(BeastMgr::StampIsToday(c.stamp, feb1), c.today);
    }
}

TEST_F(DailyCountersTest, TheLastOfJanuaryReadOnTheFirstOfFebruaryResets) {
    At(2024, 1, 31, 23);
    for (int i = 0; i < 3; ++i) BeastMgr::UpdateTodayClickShakeCount();
    // The shake stamp holds date and time, while the box stamp is a date alone; both forms must be
    // readable.
    EXPECT_EQ(engine::PlayerPrefs::GetString("CLICK_SHAKE_COUNT_TIME", ""), "2024-01-31 23:00:00");
    At(2024, 2, 1, 1);
    EXPECT_EQ(BeastMgr::GetTodayClickShakeCount(), 0);
}

TEST_F(DailyCountersTest, TheBoxCountStopsAtZeroAndItsStampIsADate) {
    // The clock is left as the fixture set it. This stamp counts as today there, so the 1 written
    // next survives the first read.
    engine::PlayerPrefs::SetString("FLY_RES_BOX_KEYLastLoginTime", "2024-03-07");
    engine::PlayerPrefs::SetInt(BeastMgr::FLY_RES_BOX_KEY, 1);
    EXPECT_EQ(BeastMgr::GetBoxTimes(), 1);
    BeastMgr::UpdateBoxTimes();
    // One update more than there are boxes: the count goes 1, 0, 0 and not to -1.
    BeastMgr::UpdateBoxTimes();
    EXPECT_EQ(BeastMgr::GetBoxTimes(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString("FLY_RES_BOX_KEYLastLoginTime", ""), "2024-03-07");
}

TEST_F(DailyCountersTest, AStampThatDoesNotReadResetsOnceAndIsWrittenAgain) {
    engine::PlayerPrefs::SetString("FLY_RES_BOX_KEYLastLoginTime", "07.03.2024 10:00");
    engine::PlayerPrefs::SetInt(BeastMgr::FLY_RES_BOX_KEY, 7);
    EXPECT_EQ(BeastMgr::GetBoxTimes(), 50);
    // Had the reset left the bad stamp in place, the next read would reset again and give 50
    // instead of 49.
    BeastMgr::UpdateBoxTimes();
    EXPECT_EQ(BeastMgr::GetBoxTimes(), 49) << "the rewritten stamp reads as today";

    engine::PlayerPrefs::SetString("CLICK_SHAKE_COUNT_TIME", "garbage");
    engine::PlayerPrefs::SetInt(BeastMgr::CLICK_SHAKE_COUNT, 9);
    // The same rule for the counter that runs up: the 9 under an unreadable stamp is dropped to 0,
    // and the next shake counts as the first.
    EXPECT_EQ(BeastMgr::GetTodayClickShakeCount(), 0);
    BeastMgr::UpdateTodayClickShakeCount();
    EXPECT_EQ(BeastMgr::GetTodayClickShakeCount(), 1);
}

}  // namespace
