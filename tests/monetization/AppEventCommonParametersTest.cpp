/*
 * Checks the values that AppEventCommonParameters produces for single event parameters from player
 * data, stored preferences and a clock set by the test. The two Value helpers ask for one
 * parameter in an empty AppEventParams and return what was added, so a comparison covers the type
 * as well as the content. The last two tests deal with the small analytics record, which is read
 * from PlayerPrefs when its manager is first asked for and written back in a frame after a change.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/PlayerDataManager.h"
#include "engine/platform/EncryptedPrefs.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/AnalyticsLocalDataManager.h"
#include "monetization/AppEventCommonParameters.h"
#include "monetization/AppEventManager.h"
#include "tests/core/StoreFixture.h"

namespace {

using P = AppEventCommonParam::ParamType;
using G = AppEventCommonParam::ParamTypeIncGID;
using CP = AppEventCommonParameters;

class AppEventCommonParametersTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The box is static and would carry counts over from an earlier test, so it is emptied
        // before the manager is created. The frame afterwards lets the manager start.
        AppEventManager::m_TempBox() = AppEventTempBox();
        AppEventManager::Instance();
        Frame();
    }
    static AppEventValue Value(P p) {
        AppEventParams d;
        CP::SetParam(d, p);
        return d.entries().empty() ? AppEventValue(std::string("<none>")) : d.entries().front().second;
    }
    static AppEventValue Value(G g, int gid) {
        AppEventParams d;
        CP::SetParamIncGID(d, g, gid);
        return d.entries().empty() ? AppEventValue(std::string("<none>")) : d.entries().front().second;
    }
    // Names the string alternative outright instead of leaving the variant to choose one for a
    // character pointer.
    static AppEventValue S(const char* s) { return std::string(s); }
};

}  // namespace

TEST_F(AppEventCommonParametersTest, SessionTimeIsRoundedUpToTens) {
    // Elapsed seconds, then the expected seconds and minutes. 61 becomes 70 and 121 becomes 130,
    // while 120 is already a multiple of ten and stays. The minutes are cut off, so 61 seconds
    // count as 1.
    const std::pair<int, std::pair<int, int>> cases[] = {{0, {0, 0}}, {61, {70, 1}}, {120, {120, 2}}, {121, {130, 2}}};
    for (const auto& [elapsed, want] : cases) {
        AppEventManager::Instance()->startTimeAfterLogin =
            static_cast<int>(engine::DateTime::UnixSeconds()) - elapsed;
        EXPECT_EQ(Value(P::SESSION_TIME_IN_SECONDS), AppEventValue(want.first)) << elapsed;
        EXPECT_EQ(Value(P::SESSION_TIME_IN_MINUTES), AppEventValue(want.second)) << elapsed;
    }
}

TEST_F(AppEventCommonParametersTest, TimeOfDayIsRoundedDownToTheHalfHour) {
    // The fixture's clock: Thursday 2024-03-07 10:00 UTC, the zone UTC+0.
    const std::pair<int, const char*> cases[] = {{4 * 3600 + 47 * 60, "14:30"}, {-(55 * 60), "09:00"}, {0, "10:00"}};
    // Offsets are seconds from 10:00: 4 h 47 min later is 14:47, reported as 14:30, and 55 minutes
    // earlier is 09:05, reported as 09:00.
    for (const auto& [offset, want] : cases) {
        engine::DateTime::SetClock(kStartMs + offset * 1000LL);
        EXPECT_EQ(Value(P::TIME_STAMP_TIME_IN_A_DAY), S(want));
    }
    EXPECT_EQ(Value(P::TIME_STAMP_DAY), S("THU"));
}

TEST_F(AppEventCommonParametersTest, LevelFactsAtTheLastLevel) {
    // Level 700 is a special case: as the current level it already counts as cleared. With 12 as
    // the current level, the same question about level 12 is answered NO.
    PlayerDataManager::Instance()->CurrentLevelNo = 700;
    EXPECT_EQ(Value(P::PLAYER_LEVEL_HIGHEST_PLAYABLE), AppEventValue(701));
    EXPECT_EQ(Value(G::IS_THIS_LEVEL_EVER_CLEARED, 700), S("YES"));
    EXPECT_EQ(Value(G::IS_THIS_LEVEL_EVER_CLEARED, -1), S("N/A"));
    PlayerDataManager::Instance()->CurrentLevelNo = 12;
    EXPECT_EQ(Value(G::IS_FIRST_CLEAR, 12), S("YES"));
    EXPECT_EQ(Value(G::IS_THIS_LEVEL_EVER_CLEARED, 12), S("NO"));
    EXPECT_EQ(Value(G::LEVEL_PLAY_TYPE, 0), S("N/A"));
    EXPECT_EQ(Value(G::LEVEL_PLAY_TYPE, 4), S("Normal"));
    EXPECT_EQ(Value(G::STAGE_NUMBER, 4), S("<none>"));  // adds nothing
}

TEST_F(AppEventCommonParametersTest, PurchaseFacts) {
    PlayerDataManager* p = PlayerDataManager::Instance();
    // Without a purchase the days are -1 and the average is the integer 0; after a purchase the
    // average is a float, and the variant tells the two apart.
    EXPECT_EQ(Value(P::PLAYER_DAYS_SINCE_LAST_PURCHASE), AppEventValue(-1));
    EXPECT_EQ(Value(P::PLAYER_AVERAGE_PRICE_PER_PURCHASE), AppEventValue(0));
    EXPECT_EQ(Value(P::DID_PLAYER_EVER_PAY), S("NO"));
    p->PayCount = 2;
    p->PayTotalDollar = 0.99f + 4.99f;
    p->LastPayUnixTimeStamp = static_cast<int>(engine::DateTime::UnixSeconds() - 3 * 86400);
    // 0.99 + 4.99 = 5.98, divided by 2 payments is 2.99, which is reported as 3.
    EXPECT_EQ(Value(P::PLAYER_AVERAGE_PRICE_PER_PURCHASE), AppEventValue(3.0f));
    EXPECT_EQ(Value(P::DID_PLAYER_EVER_PAY), S("YES"));
    EXPECT_EQ(Value(P::PLAYER_DAYS_SINCE_LAST_PURCHASE), AppEventValue(3));
}

TEST_F(AppEventCommonParametersTest, SessionEndMarkers) {
    EXPECT_EQ(Value(P::PLAYER_HOURS_SINCE_LAST_SESSION_END), AppEventValue(-1));
    EXPECT_EQ(Value(P::PLAYER_DAYS_SINCE_LAST_SESSION_END), AppEventValue(-1));
    struct Case {
        // A negative number puts the stored session end in the future.
        double hoursAgo;
        int hours, days;
    } cases[] = {{-2.0, -100, -101}, {-0.5, 0, -101}, {26.0, 26, 1}, {35.0, 35, 2}, {3.0, 3, 0}};
    // Hours are elapsed time and days are calendar dates: at 10:00, 26 hours ago is yesterday at
    // 08:00 (1), but 35 hours ago is 23:00 two dates back (2). An end half an hour ahead still
    // gives 0 hours, but the marker -101 for the days.
    for (const auto& c : cases) {
        engine::PlayerPrefs::SetString(
            "SessionEndDateTime", PlayerDataManager::DateText(engine::DateTime::Now().AddHours(-c.hoursAgo)));
        EXPECT_EQ(Value(P::PLAYER_HOURS_SINCE_LAST_SESSION_END), AppEventValue(c.hours)) << c.hoursAgo;
        EXPECT_EQ(Value(P::PLAYER_DAYS_SINCE_LAST_SESSION_END), AppEventValue(c.days)) << c.hoursAgo;
    }
}

TEST_F(AppEventCommonParametersTest, DaysSinceInstallAndLastLogin) {
    EXPECT_EQ(CP::GetDurationAfterAccountCreated(), -1);  // nothing writes the install time
    EXPECT_EQ(Value(P::PLAYER_DATE_OF_INSTALL), S("19700101"));
    const int64_t now = engine::DateTime::UnixSeconds();  // 10:00
    // Neither full days nor a plain difference of dates: 11 hours ago, at 23:00 yesterday, gives
    // 1, and 3 days and 1 hour give 4, although the dates are three apart.
    const std::pair<int64_t, int> cases[] = {{now - 3600, 0}, {now - 11 * 3600, 1}, {now - (3 * 86400 + 3600), 4}};
    for (const auto& [installed, days] : cases) {
        engine::EncryptedPrefs::SetInt("WDate", static_cast<int>(installed));
        EXPECT_EQ(CP::GetDurationAfterAccountCreated(), days) << installed;
    }
    PlayerDataManager* p = PlayerDataManager::Instance();
    p->IsFirstAppInstall = false;
    p->lastLoginDateTime = engine::DateTime::Now().AddHours(1);  // the clock went back
    EXPECT_EQ(Value(P::PLAYER_DAYS_SINCE_LAST_LOGIN), AppEventValue(-101));
    p->lastLoginDateTime = engine::DateTime::Now().AddDays(-2);
    EXPECT_EQ(Value(P::PLAYER_DAYS_SINCE_LAST_LOGIN), AppEventValue(2));
}

TEST_F(AppEventCommonParametersTest, NameTexts) {
    EXPECT_EQ(CP::GetBoosterName(BoosterType::Max), "NONE");
    EXPECT_EQ(CP::GetBoosterName(BoosterType::Move1), "Move+1");
    EXPECT_EQ(CP::GetCoinCategroyString(AppEventManager::CoinCategory::DailyBonusLevel), "Daily Bonus Level Game");
    EXPECT_EQ(CP::GetCoinCategroyString(AppEventManager::CoinCategory::RandomBox), "N/A");
    EXPECT_EQ(CP::GetServerItemRewardType(ServerItemIndex::None, true), "Feature : Coin Spin");
    EXPECT_EQ(CP::GetServerItemRewardType(ServerItemIndex::BoosterShuffle, false), "ETC");
    EXPECT_EQ(CP::GetServerItemRewardTypeSpecificV2(ServerItemIndex::BoosterCandyPack, 3), "Candy Pack +3");
    EXPECT_EQ(Value(P::IS_ORGANIC_PRESUMABLY), S("YES"));
    EXPECT_EQ(Value(P::AD_NETWORK), S("N/A"));
}

TEST_F(AppEventCommonParametersTest, LocalRecordIsReadOnceAndWrittenOnlyWhenDirty) {
    engine::PlayerPrefs::SetString("Analytics", R"({"successiveWinCount":4})");
    auto* m = AnalyticsLocalDataManager::Instance();
    EXPECT_EQ(m->Data.successiveWinCount, 4);
    // Emptying the store behind the manager's back makes a write visible: the text must still be
    // empty after a frame in which the record was not dirty.
    engine::PlayerPrefs::SetString("Analytics", "");
    Frame();
    EXPECT_EQ(engine::PlayerPrefs::GetString("Analytics"), "");  // clean: not written
    m->Data.successiveWinCount = 5;
    m->Save();
    Frame();
    EXPECT_EQ(engine::PlayerPrefs::GetString("Analytics"), R"({"successiveWinCount":5})");
    EXPECT_FALSE(m->dirtyValue);
}

TEST_F(AppEventCommonParametersTest, AnEmptyOrBrokenLocalRecordKeepsTheStartValue) {
    for (const char* stored : {"", "{not json"}) {
        // The restart comes before the text is stored, so that the next Instance call creates a
        // manager that reads this text.
        Restart();
        engine::PlayerPrefs::SetString("Analytics", stored);
        auto* m = AnalyticsLocalDataManager::Instance();
        EXPECT_EQ(m->Data.successiveWinCount, 0);
        Frame();
        // Falling back to 0 does not mark the record as dirty, so the unreadable text stays in the
        // store as it was.
        EXPECT_EQ(engine::PlayerPrefs::GetString("Analytics"), stored);
    }
}
