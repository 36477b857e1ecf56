/*
 * Drives the clocks, sign-in streaks, month calendar and advert counts of DataManager against a
 * local clock that starts at 2024-03-07 10:00:00. Two derived clocks are checked: the server
 * clock, set by UpdateServerTime, and the network clock, started by InitFirstLoginTime and moved
 * by UpdatePassTime. Lasting values go to PlayerPrefs, and Reset leaves those in place, which is
 * how a later run is imitated. Questions about days depend on the clocks, so a test logs in or
 * syncs first unless it checks the state before that.
 */
#include "core/DataManager.h"

#include "activities/AchievementMgr.h"
#include "core/model/BuffTimeEnum.h"
#include "monetization/OrvikAdManager.h"
#include "monetization/FunctionLimitData.h"
#include "tests/core/StoreFixture.h"

using engine::DateTime;
using engine::PlayerPrefs;

namespace {

// Static state outlives a test, so DataManager and the advert limits are reset both before and
// after each one.
class DataManagerTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        DataManager::Reset();
        FunctionLimitData::adpWatchCountLimitDic.reset();
    }
    void TearDown() override {
        DataManager::Reset();
        FunctionLimitData::adpWatchCountLimitDic.reset();
        StoreTest::TearDown();
    }
    // The login reply's server time, given at the local clock's current instant.
    static void Login(const std::string& serverTime) { DataManager::UpdateServerTime(serverTime); }
    // Writes the two sign-in values straight into the store, so a streak of any length can be set
    // up without going through UpdateSignDay.
    static void SignedAt(const std::string& lastSign, int days) {
        PlayerPrefs::SetString("LastSignTime", lastSign);
        PlayerPrefs::SetInt("SEVEN_DAY_SIGN", days);
    }
};

TEST_F(DataManagerTest, FirstServerTimeIsKeptOnce) {
    Login("2024-03-07 08:00:00");
    EXPECT_EQ(PlayerPrefs::GetString("FIRST_SERVER_TIME"), "2024-03-07 08:00:00");
    EXPECT_EQ(PlayerPrefs::GetString("FIRST_SERVER_LOGIN_TIME"), "2024-03-07 10:00:00");
    DateTime::OffsetClock(3600);
    // A later login moves serverTime on but leaves both first values: the server's 08:00 and the
    // local 10:00 recorded with it.
    Login("2024-03-07 09:00:05");
    EXPECT_EQ(PlayerPrefs::GetString("FIRST_SERVER_TIME"), "2024-03-07 08:00:00");
    EXPECT_EQ(PlayerPrefs::GetString("FIRST_SERVER_LOGIN_TIME"), "2024-03-07 10:00:00");
    EXPECT_EQ(DataManager::serverTime, "2024-03-07 09:00:05");
}

TEST_F(DataManagerTest, ServerClockRunsWithTheLocalClock) {
    // Before any login the server clock is the local one.
    EXPECT_EQ(DataManager::GetServerTime().ToString(), "2024-03-07 10:00:00");
    Login("2024-03-07 23:59:00");
    // Server time is the login time plus the local time passed since: 23:59:00 plus 30 seconds
    // leaves 30 seconds to midnight.
    DateTime::OffsetClock(30);
    EXPECT_EQ(DataManager::GetServerTime().ToString(), "2024-03-07 23:59:30");
    EXPECT_EQ(DataManager::GetNextDayRemainSeconds(), 30);
    // The offsets add up to 70 seconds, so the clock stands at 00:00:10 and 86400 - 10 = 86390
    // seconds remain.
    DateTime::OffsetClock(40);
    EXPECT_EQ(DataManager::GetServerTime().ToString(), "2024-03-08 00:00:10");
    EXPECT_EQ(DataManager::GetNextDayRemainSeconds(), 86390);
}

TEST_F(DataManagerTest, UnreadableServerTimeReadsAsNow) {
    // Text that cannot be parsed falls back to the local time and logs an error, so callers still
    // get a date.
    Login("yesterday-ish");
    EXPECT_EQ(DataManager::GetServerTime().ToString(), "2024-03-07 10:00:00");
    EXPECT_TRUE(Logged("server time"));
}

TEST_F(DataManagerTest, SessionClockAndItsNextDay) {
    // First login: server 08:00 at local 10:00; a later run logs in at server 22:00.
    Login("2024-03-07 08:00:00");
    // The stored first login survives Reset, so the second login is measured against the 08:00 of
    // the first.
    DataManager::Reset();
    DateTime::OffsetClock(6 * 3600);
    Login("2024-03-07 22:00:00");
    // T = local first login 10:00 + (22:00 - 08:00) = 2024-03-08 00:00:00.
    EXPECT_EQ(DataManager::GetServerTodayTimeValue(), "2024-03-08");
    // T is exactly midnight, so a whole day remains, and the method's answer is three seconds
    // longer than that.
    EXPECT_DOUBLE_EQ(DataManager::GetLocalTimeNextDayRemainSeconds(), 86400.0 + 3.0);
    // The traces of the sign-in queries are no error lines.
    EXPECT_FALSE(Logged("nowTimeValue:"));
}

TEST_F(DataManagerTest, SevenDaySignIn) {
    struct Case {
        const char* name;
        const char* server;
        const char* lastSign;  // "" none
        int days;
        bool signedToday;
        // Days signed in the running streak before today, which is also the zero-based index of
        // the reward on offer or just taken.
        int curDay;
    };
    // The streak goes on if the last sign-in fell on the previous calendar day, whatever the
    // hours: 23:50 on 29 February and 00:10 on 1 March are neighbours. A longer gap or a finished
    // round of seven gives 0. After signing today the stored 4 gives 3, the day just taken. The
    // last-year case has the same month and day, so the year must be compared as well.
    const Case cases[] = {
        {"never signed", "2024-03-07 12:00:00", "", 0, false, 0},
        {"signed yesterday on day 3", "2024-03-07 12:00:00", "2024-03-06 21:00:00", 3, false, 3},
        {"signed two days ago", "2024-03-07 12:00:00", "2024-03-05 09:00:00", 3, false, 0},
        {"signed yesterday across a month end", "2024-03-01 00:10:00", "2024-02-29 23:50:00", 2, false, 2},
        {"signed last month", "2024-03-07 12:00:00", "2024-02-29 23:00:00", 2, false, 0},
        {"round of seven done", "2024-03-07 12:00:00", "2024-03-06 08:00:00", 7, false, 0},
        {"signed today", "2024-03-07 12:00:00", "2024-03-07 09:00:00", 4, true, 3},
        {"signed last year", "2024-03-07 12:00:00", "2023-03-07 09:00:00", 5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataManager::Reset();
        Login(c.server);
        if (*c.lastSign) SignedAt(c.lastSign, c.days);
        else DataManager::ResetDay();
        EXPECT_EQ(DataManager::IsTodaySigned(), c.signedToday);
        EXPECT_EQ(DataManager::GetCurSignDay(), c.curDay);
    }
}

TEST_F(DataManagerTest, SigningTodayAdvancesTheStreakOnce) {
    Login("2024-03-07 12:00:00");
    SignedAt("2024-03-06 21:00:00", 3);
    EXPECT_EQ(DataManager::GetCurSignDay(), 3);
    // Raises the stored streak from 3 to 4 and stamps it with the server's time; GetCurSignDay
    // stays at 3 for the rest of that day.
    DataManager::UpdateSignDay();
    EXPECT_EQ(PlayerPrefs::GetInt("SEVEN_DAY_SIGN"), 4);
    EXPECT_EQ(PlayerPrefs::GetString("LastSignTime"), "2024-03-07 12:00:00");
    EXPECT_TRUE(DataManager::IsTodaySigned());
    EXPECT_EQ(DataManager::GetCurSignDay(), 3);
    // The next server day offers the fifth reward.
    DateTime::OffsetClock(86400);
    EXPECT_FALSE(DataManager::IsTodaySigned());
    EXPECT_EQ(DataManager::GetCurSignDay(), 4);
}

TEST_F(DataManagerTest, SignedStateBeforeAnyLogin) {
    // With no sign-in stored the answer is false even without a server time; a stored one, however
    // old, turns it to true until a login.
    EXPECT_FALSE(DataManager::IsTodaySigned());
    SignedAt("2020-01-01 00:00:00", 1);
    // No sign-in is offered before the server's time is known.
    EXPECT_TRUE(DataManager::IsTodaySigned());
}

TEST_F(DataManagerTest, SignStreakSurvivesARestart) {
    Login("2024-03-07 12:00:00");
    DataManager::UpdateSignDay();
    Restart();
    // The streak has to come back from the store. One day signed on the 7th makes the 8th offer
    // index 1.
    DataManager::Reset();
    Login("2024-03-08 12:00:00");
    EXPECT_EQ(PlayerPrefs::GetInt("SEVEN_DAY_SIGN"), 1);
    EXPECT_EQ(DataManager::GetCurSignDay(), 1);
}

TEST_F(DataManagerTest, MonthCalendarKeys) {
    // Month and day carry no leading zeros. Saved sign-ins are found by this exact text, so
    // another format would lose them.
    EXPECT_EQ(DataManager::MonthDayKey("MONTH_SIGN_DAYS", 2024, 3, 7), "MONTH_SIGN_DAYS2024/3/7");
    EXPECT_FALSE(DataManager::IsMonthDaySigned(2024, 3, 7));
    DataManager::SetMonthDaySigned(2024, 3, 7);
    DataManager::SetMonthDaySigned(2024, 3, 31);
    DataManager::SetMonthDaySigned(2024, 4, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("MONTH_SIGN_DAYS2024/3/7"), 1);
    EXPECT_TRUE(DataManager::IsMonthDaySigned(2024, 3, 7));
    // The 31st must be counted and 1 April must not.
    EXPECT_EQ(DataManager::GetOwnMonthSignNum(2024, 3), 2);
    EXPECT_EQ(DataManager::GetOwnMonthSignNum(2024, 4), 1);
    EXPECT_EQ(DataManager::GetOwnMonthSignNum(2024, 5), 0);
}

TEST_F(DataManagerTest, MonthDayRemainingSignIns) {
    Login("2024-03-07 08:00:00");
    EXPECT_EQ(DataManager::GetMonthDayRemainSign(2024, 3, 7), 3);
    // Takes no date: it lowers the count of the server's current day, here from the default 3 to
    // 2. Each day has its own key, so the 8th still has 3.
    DataManager::DecreaseMonthDayRemainSign();
    EXPECT_EQ(DataManager::GetMonthDayRemainSign(2024, 3, 7), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("MONTH_SIGN_DAY_REMAIN2024/3/7"), 2);
    EXPECT_EQ(DataManager::GetMonthDayRemainSign(2024, 3, 8), 3);
}

TEST_F(DataManagerTest, NetworkTimeClockCountsEachLoginDayOnce) {
    EXPECT_FALSE(DataManager::IsInternetTimeInit());
    EXPECT_EQ(DataManager::GetTodayTimeValue(), "");
    // The network says 09:58 while the local clock says 10:00. Both are stored as the starting
    // pair, and the derived clock starts from the local one.
    DataManager::InitFirstLoginTime("2024-03-07 09:58:00");
    EXPECT_TRUE(DataManager::IsInternetTimeInit());
    EXPECT_EQ(PlayerPrefs::GetString("INTERNET_FIRST_SAVE_TIME"), "2024-03-07 09:58:00");
    EXPECT_EQ(PlayerPrefs::GetString("FIRST_LOGIN_TIME"), "2024-03-07 10:00:00");
    EXPECT_EQ(DataManager::GetTodayTimeValue(), "2024-03-07");
    // The first sync of an install counts no login day.
    EXPECT_EQ(AchievementMgr::GetAchieveProgress(AchievementEnum::LoginDays), 0);
    // The starting pair is already stored, so a second call does not replace it.
    DataManager::InitFirstLoginTime("2030-01-01 00:00:00");
    EXPECT_EQ(PlayerPrefs::GetString("INTERNET_FIRST_SAVE_TIME"), "2024-03-07 09:58:00");

    // Network time 14 h later: the clock is the local first start + 14 h.
    DataManager::UpdatePassTime(DateTime(2024, 3, 7, 23, 58, 0));
    EXPECT_EQ(DataManager::subscribeTime.ToString(), "2024-03-08 00:00:00");
    EXPECT_EQ(DataManager::GetTodayTimeValue(), "2024-03-08");
    EXPECT_EQ(DataManager::GetNextDaySec(), 86400);
    EXPECT_EQ(PlayerPrefs::GetInt("IS_TODAY_LOGIN2024-03-08"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("AchievementEnumLoginDays"), 1);
    // The second sync on 8 March finds the day already marked, so the login days stay at 1.
    DataManager::UpdatePassTime(DateTime(2024, 3, 8, 10, 0, 0));
    EXPECT_EQ(AchievementMgr::GetAchieveProgress(AchievementEnum::LoginDays), 1);
    // 10:00 is 24 h 2 min after the first network time of 09:58, so the clock reads 10:02, which
    // is 36120 seconds into the day.
    EXPECT_EQ(DataManager::GetNextDaySec(), 86400 - (10 * 3600 + 120));
    DataManager::UpdatePassTime(DateTime(2024, 3, 9, 10, 0, 0));
    EXPECT_EQ(AchievementMgr::GetAchieveProgress(AchievementEnum::LoginDays), 2);
}

TEST_F(DataManagerTest, SubscriptionRewardOncePerDay) {
    DataManager::InitFirstLoginTime("2024-03-07 10:00:00");
    EXPECT_FALSE(DataManager::IsTodayReceiveSubscribeReward());
    // The mark is stored under the network clock's date, so it lapses by itself once
    // UpdatePassTime reaches the next day.
    DataManager::SetTodaySubscribeRewardReceive();
    EXPECT_TRUE(DataManager::IsTodayReceiveSubscribeReward());
    EXPECT_EQ(PlayerPrefs::GetInt("DAY2024-03-07"), 1);
    DataManager::UpdatePassTime(DateTime(2024, 3, 8, 10, 0, 0));
    EXPECT_FALSE(DataManager::IsTodayReceiveSubscribeReward());
}

TEST_F(DataManagerTest, AdCountsAgainstTheServerLimit) {
    const std::string& source = OrvikAdManager::AdsName_Ironsource;
    // While no limits are loaded, the source is still allowed.
    EXPECT_TRUE(DataManager::IsRemainAdCount(source));
    FunctionLimitData::SetAdWatchCountLimit({{source, 2}});
    DataManager::UpdateAdTimes(source);
    EXPECT_TRUE(DataManager::IsRemainAdCount(source));
    // The second view brings the count to the limit of 2, and a count equal to the limit already
    // means none remain.
    DataManager::UpdateAdTimes(source);
    EXPECT_EQ(PlayerPrefs::GetInt("IronSourcecount"), 2);
    EXPECT_FALSE(DataManager::IsRemainAdCount(source));
    // A source the limits do not name has the default of 100000.
    DataManager::UpdateAdTimes("Mintergral");
    EXPECT_TRUE(DataManager::IsRemainAdCount("Mintergral"));
    EXPECT_FALSE(DataManager::IsRemainAdCount(BuffTimeEnum::AdCooldDownSeconds));

    DataManager::UpdateAdTimes(OrvikAdManager::AdsName_Topon);
    DataManager::ResetTimes();
    // The default of -1 tells a stored zero from a missing key: ResetTimes writes these three
    // counters, even the one never used here, and leaves Mintergral at 1.
    EXPECT_EQ(PlayerPrefs::GetInt("IronSourcecount", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Toponcount", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("AdsGreatecount", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Mintergralcount"), 1);
}

}  // namespace
