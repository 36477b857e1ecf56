#pragma once
// Small date-keyed records of the plain store: the reward server's clock, the network-time
// clock, the seven-day and month sign-in calendars, the daily ad counts and the
// subscription's daily reward. Every write is flushed at once. Main thread only.
//
// Until the first login reply of a run the server clock is the local clock. A stored date
// that does not read is taken as now, with one log line.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DateTime.h"

enum class BuffTimeEnum : int;

// What the date records tell the features around them; the game installs these at start-up.
// Unset, each does nothing (and an ad source has no daily limit).
struct DataManagerHooks {
    // SubscribeWindow.UpdateButtonState, after the network-time clock moved.
    std::function<void()> updateSubscribeButtonState;
    // The first network-time update of a day: the login-days achievement goes up by one.
    std::function<void()> onLoginDay;
    // ButtonRedPacket.UpdateSignState on the red-packet button that shows.
    std::function<void()> updateSignState;
    // FunctionLimitData.GetPerAdWatchTimes: the daily views an ad source allows.
    std::function<int(const std::string& adKey)> getPerAdWatchTimes;
    // The ad sources whose daily counts ResetTimes clears.
    std::function<std::vector<std::string>()> adNames;
};

class DataManager {
public:
    static inline DataManagerHooks hooks;
    // The daily views of an ad source without a limit table.
    static constexpr int NoAdWatchLimit = 100000;
    static constexpr const char* FirstServerLoginTimeKey = "FIRST_SERVER_LOGIN_TIME";
    static constexpr const char* FirstServerTimeKey = "FIRST_SERVER_TIME";
    static constexpr const char* FirstLoginTimeKey = "FIRST_LOGIN_TIME";
    static constexpr const char* InternetFirstSaveTimeKey = "INTERNET_FIRST_SAVE_TIME";
    static constexpr const char* MonthSignDaysKey = "MONTH_SIGN_DAYS";
    static constexpr const char* MonthSignDayRemainKey = "MONTH_SIGN_DAY_REMAIN";
    static constexpr const char* SevenDaySignKey = "SEVEN_DAY_SIGN";
    static constexpr const char* LastSignTimeKey = "LastSignTime";
    static constexpr const char* IsTodayLoginKey = "IS_TODAY_LOGIN";
    static constexpr const char* SubscribeDayKey = "DAY";
    static constexpr const char* DateTimeFormat = "yyyy-MM-dd HH:mm:ss";

    // The reward server's time as last received ("" before the first login reply).
    static std::string serverTime;
    // Local time at which serverTime was received.
    static engine::DateTime curNowTime;
    // The network-time clock: local start time plus network time elapsed.
    static engine::DateTime subscribeTime;

    // ---- server clock ----
    static void UpdateServerTime(const std::string& serverTime);
    static engine::DateTime GetServerTime();
    static int GetNextDayRemainSeconds();
    static std::string GetServerTodayTimeValue();
    static double GetLocalTimeNextDayRemainSeconds();

    // ---- network-time clock ----
    static bool IsInternetTimeInit();
    static void InitFirstLoginTime(const std::string& internetTime);
    static void UpdatePassTime(const engine::DateTime& internetTime);
    // "yyyy-MM-dd" of the network-time clock once the first login time is stored, else "".
    static std::string GetTodayTimeValue();
    static int GetNextDaySec();
    static bool IsTodayReceiveSubscribeReward();
    static void SetTodaySubscribeRewardReceive();

    // ---- seven-day sign-in ----
    static bool IsTodaySigned();
    static int GetCurSignDay();
    static void UpdateSignDay();
    static void ResetDay();
    static void InitSignTimes(const std::string& unused);

    // ---- month calendar ----
    static bool IsMonthDaySigned(int year, int month, int day);
    static void SetMonthDaySigned(int year, int month, int day);
    static int GetMonthDayRemainSign(int year, int month, int day);
    static void DecreaseMonthDayRemainSign();
    static int GetOwnMonthSignNum(int year, int month);
    static std::string MonthDayKey(std::string_view name, int year, int month, int day);

    // ---- ad counts ----
    static void UpdateAdTimes(const std::string& adKey);
    static bool IsRemainAdCount(const std::string& adKey);
    static bool IsRemainAdCount(BuffTimeEnum buff);
    static void ResetTimes();

    // Forgets the in-memory clocks, as a new run starts with them.
    static void Reset();

private:
    static void EnsureInit();
    // A stored or received date-time text; now (and one log line) when it does not read.
    static engine::DateTime ReadDate(std::string_view text, std::string_view what);
    // The session clock: first server login time + (server time - first server time).
    static engine::DateTime SessionClock();
    static void RefreshSignButton();
};
