/*
 * Runs two clocks and keeps player records against their dates in PlayerPrefs. The server clock
 * takes the last received time and adds the local time elapsed since; the seven-day sign-in reads
 * it directly, the month allowance through SessionClock. The network-time clock stands still
 * between UpdatePassTime calls and dates the login-day and subscription records.
 * InitFirstLoginTime has to store its pair of dates before UpdatePassTime reads them.
 */
#include "core/DataManager.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "core/model/BuffTimeEnum.h"
#include "engine/Log.h"
#include "engine/platform/PlayerPrefs.h"

using engine::DateTime;
using engine::PlayerPrefs;

std::string DataManager::serverTime;
// Belongs to serverTime: UpdateServerTime sets both together, and GetServerTime measures the
// elapsed time from here.
DateTime DataManager::curNowTime;
DateTime DataManager::subscribeTime;

namespace {
bool g_initialised = false;

std::string Text(const DateTime& t) { return t.ToString(DataManager::DateTimeFormat); }

DateTime NextMidnight(const DateTime& t) { return t.Date().AddDays(1); }
}  // namespace

void DataManager::EnsureInit() {
    if (g_initialised) return;
    g_initialised = true;
    curNowTime = DateTime::Now();
    subscribeTime = curNowTime;
}

void DataManager::Reset() {
    // Clearing the flag lets EnsureInit take a new start time for both clocks; the dates stored in
    // PlayerPrefs stay.
    g_initialised = false;
    serverTime.clear();
    EnsureInit();
}

DateTime DataManager::ReadDate(std::string_view text, std::string_view what) {
    if (auto t = DateTime::Parse(text)) return *t;
    engine::Log::Error("Vexmarrow DataManager: " + std::string(what) + " \"" + std::string(text) +
                       "\" is no date-time; taking now");
    return DateTime::Now();
}

// ---- server clock ----

void DataManager::UpdateServerTime(const std::string& time) {
    EnsureInit();
    // The first server time is stored once, together with the local time of that moment, since
    // SessionClock needs the two as a pair. Later calls only move the running clock.
    if (PlayerPrefs::GetString(FirstServerTimeKey).empty()) {
        PlayerPrefs::SetString(FirstServerTimeKey, time);
        PlayerPrefs::SetString(FirstServerLoginTimeKey, Text(DateTime::Now()));
        PlayerPrefs::Save();
    }
    serverTime = time;
    curNowTime = DateTime::Now();
}

DateTime DataManager::GetServerTime() {
    EnsureInit();
    DateTime now = DateTime::Now();
    if (serverTime.empty()) return now;
    // With 08:00:00 received and 90 local seconds gone since curNowTime, this gives 08:01:30.
    return ReadDate(serverTime, "server time") + (now - curNowTime);
}

int DataManager::GetNextDayRemainSeconds() {
    DateTime s = GetServerTime();
    // Runs from 86400 at midnight down to 1 at 23:59:59; at 23:59:30 it is 86400 - 82800 - 3540 -
    // 30 = 30.
    return 86400 - s.Hour() * 3600 - s.Minute() * 60 - s.Second();
}

DateTime DataManager::SessionClock() {
    DateTime firstLogin = ReadDate(PlayerPrefs::GetString(FirstServerLoginTimeKey), FirstServerLoginTimeKey);
    DateTime firstServer = ReadDate(PlayerPrefs::GetString(FirstServerTimeKey), FirstServerTimeKey);
    // Carries the server's progress over to local time: with a first login at 10:00 local and
    // 08:00 server time, a server time of 09:30 gives 11:30.
    return firstLogin + (GetServerTime() - firstServer);
}

std::string DataManager::GetServerTodayTimeValue() {
    std::string firstLogin = PlayerPrefs::GetString(FirstServerLoginTimeKey);
    DateTime t = SessionClock();
    std::string value = t.ToString("yyyy-MM-dd");
    engine::Log::Info("firstLoginTime:" + firstLogin);
    engine::Log::Info("time1:" + Text(t));
    engine::Log::Info("nowTimeValue:" + value);
    return value;
}

double DataManager::GetLocalTimeNextDayRemainSeconds() {
    DateTime t = SessionClock();
    // Three seconds go on top of the distance to midnight: at 23:59:50 the answer is 13, so a wait
    // of that length ends after the date has changed.
    return (NextMidnight(t) - t).TotalSeconds() + 3.0;
}

// ---- network-time clock ----

bool DataManager::IsInternetTimeInit() { return !PlayerPrefs::GetString(InternetFirstSaveTimeKey).empty(); }

void DataManager::InitFirstLoginTime(const std::string& internetTime) {
    EnsureInit();
    // A second call leaves the stored pair alone; replacing it would move the origin that
    // UpdatePassTime counts from.
    if (IsInternetTimeInit()) return;
    DateTime now = DateTime::Now();
    PlayerPrefs::SetString(InternetFirstSaveTimeKey, internetTime);
    PlayerPrefs::SetString(FirstLoginTimeKey, Text(now));
    PlayerPrefs::Save();
    subscribeTime = now;
}

void DataManager::UpdatePassTime(const DateTime& internetTime) {
    EnsureInit();
    DateTime firstLogin = ReadDate(PlayerPrefs::GetString(FirstLoginTimeKey), FirstLoginTimeKey);
    DateTime firstInternet = ReadDate(PlayerPrefs::GetString(InternetFirstSaveTimeKey), InternetFirstSaveTimeKey);
    // The clock has to move first, since GetTodayTimeValue below takes the day from it.
    subscribeTime = firstLogin + (internetTime - firstInternet);
    if (hooks.updateSubscribeButtonState) hooks.updateSubscribeButtonState();
    std::string key = IsTodayLoginKey + GetTodayTimeValue();
    // One flag per date, so onLoginDay runs on the first update of a day only. The flag is set
    // before the hook, so an update made from inside the hook would not count the day twice.
    if (PlayerPrefs::GetInt(key, 0) == 0) {
        PlayerPrefs::SetInt(key, 1);
        if (hooks.onLoginDay) hooks.onLoginDay();
        PlayerPrefs::Save();
    }
}

std::string DataManager::GetTodayTimeValue() {
    EnsureInit();
    if (PlayerPrefs::GetString(FirstLoginTimeKey).empty()) return "";
    return subscribeTime.ToString("yyyy-MM-dd");
}

int DataManager::GetNextDaySec() {
    EnsureInit();
    return static_cast<int>((NextMidnight(subscribeTime) - subscribeTime).TotalSeconds());
}

bool DataManager::IsTodayReceiveSubscribeReward() {
    // The date is part of the key, so a new day starts as not received without any reset.
    return PlayerPrefs::GetInt(SubscribeDayKey + GetTodayTimeValue(), 0) != 0;
}

void DataManager::SetTodaySubscribeRewardReceive() {
    PlayerPrefs::SetInt(SubscribeDayKey + GetTodayTimeValue(), 1);
    PlayerPrefs::Save();
}

// ---- seven-day sign-in ----

bool DataManager::IsTodaySigned() {
    std::string last = PlayerPrefs::GetString(LastSignTimeKey);
    if (last.empty()) return false;
    // Without a server time no dates are compared, and a stored sign-in counts as today's.
    if (serverTime.empty()) return true;
    DateTime l = ReadDate(last, LastSignTimeKey);
    DateTime s = GetServerTime();
    if (l.Year() < s.Year()) return false;
    return l.Month() >= s.Month() && l.Day() >= s.Day();
}

int DataManager::GetCurSignDay() {
    int n = PlayerPrefs::GetInt(SevenDaySignKey, 0);
    std::string last = PlayerPrefs::GetString(LastSignTimeKey);
    engine::Log::Info("GetCurSignDay LastSignTime:" + last);
    if (!last.empty()) {
        DateTime l = ReadDate(last, LastSignTimeKey);
        DateTime s = GetServerTime();
        engine::Log::Info("lastTime_:" + Text(l));
        engine::Log::Info("serverTime_:" + Text(s));
        engine::Log::Info("(dateTime_ - lastData_).TotalDays:" + std::to_string((s - l).TotalDays()));
        if (l.Year() < s.Year() || l.Month() < s.Month() || l.Day() < s.Day()) {
            // Whole calendar days between the two dates.
            DateTime lastDay = l.Date();
            DateTime serverDay = s.Date();
            // Both sides are cut to midnight first, so a sign-in on the 1st at 23:00 and a server
            // time on the 3rd at 01:00 are 2 days apart, not 1.08. A gap above 1 breaks the run
            // and the count restarts at 0.
            double days = (serverDay - lastDay).TotalDays();
            engine::Log::Info("dateTime:" + Text(serverDay) + "  lastData:" + Text(lastDay));
            engine::Log::Info("(dateTime - lastData).TotalDays:" + std::to_string(days));
            if (days > 1) n = 0;
        }
    }
    // n counts the days signed, while the answer is a zero-based day. After 3 sign-ins it is 2
    // while today is signed and 3 on the next day; after 7 the next day wraps to 0.
    int day = IsTodaySigned() ? n - 1 : (n < 7 ? n : 0);
    engine::Log::Info("GetCurSignDay() curDay:" + std::to_string(day));
    return day;
}

void DataManager::UpdateSignDay() {
    // Read before the store changes, because GetCurSignDay depends on both entries written below.
    // When today is already signed it gives n - 1, so the count stays at n and a repeated call
    // does not advance it.
    int next = GetCurSignDay() + 1;
    std::string time = Text(GetServerTime());
    PlayerPrefs::SetInt(SevenDaySignKey, next);
    PlayerPrefs::SetString(LastSignTimeKey, time);
    PlayerPrefs::Save();
    engine::Log::Info("UpdateSignDay()" + time);
    RefreshSignButton();
}

void DataManager::ResetDay() {
    PlayerPrefs::SetInt(SevenDaySignKey, 0);
    // An empty date makes IsTodaySigned answer false, so the next sign-in is day 0.
    PlayerPrefs::SetString(LastSignTimeKey, "");
    PlayerPrefs::Save();
}

void DataManager::InitSignTimes(const std::string& /*unused*/) { RefreshSignButton(); }

void DataManager::RefreshSignButton() {
    if (hooks.updateSignState) hooks.updateSignState();
}

// ---- month calendar ----

std::string DataManager::MonthDayKey(std::string_view name, int year, int month, int day) {
    // The numbers carry no leading zeros: 5 March 2024 ends in "2024/3/5".
    return std::string(name) + std::to_string(year) + "/" + std::to_string(month) + "/" + std::to_string(day);
}

bool DataManager::IsMonthDaySigned(int year, int month, int day) {
    return PlayerPrefs::GetInt(MonthDayKey(MonthSignDaysKey, year, month, day), 0) == 1;
}

void DataManager::SetMonthDaySigned(int year, int month, int day) {
    PlayerPrefs::SetInt(MonthDayKey(MonthSignDaysKey, year, month, day), 1);
    PlayerPrefs::Save();
}

int DataManager::GetMonthDayRemainSign(int year, int month, int day) {
    // A date without an entry still has its full allowance of 3.
    return PlayerPrefs::GetInt(MonthDayKey(MonthSignDayRemainKey, year, month, day), 3);
}

void DataManager::DecreaseMonthDayRemainSign() {
    std::string today = GetServerTodayTimeValue();
    if (size_t blank = today.find(' '); blank != std::string::npos) today.resize(blank);
    // Takes "2024-03-05" apart into 2024, 3 and 5. Parsing to int drops the leading zeros, which
    // gives the key form MonthDayKey builds.
    int parts[3] = {0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        size_t end = i < 2 ? today.find('-', start) : today.size();
        if (end == std::string::npos) end = today.size();
        const char* first = today.data() + start;
        const char* last = today.data() + end;
        auto res = std::from_chars(first, last, parts[i]);
        // Each part must be a number to its last character; otherwise the method leaves before
        // anything is written.
        if (res.ec != std::errc() || res.ptr != last) {
            engine::Log::Error("Vexmarrow DataManager.DecreaseMonthDayRemainSign: \"" + today + "\" is no date");
            return;
        }
        start = end + 1;
    }
    int remain = GetMonthDayRemainSign(parts[0], parts[1], parts[2]);
    // The allowance never goes below nothing left.
    PlayerPrefs::SetInt(MonthDayKey(MonthSignDayRemainKey, parts[0], parts[1], parts[2]), std::max(0, remain - 1));
    PlayerPrefs::Save();
}

int DataManager::GetOwnMonthSignNum(int year, int month) {
    int count = 0;
    // Short months need no special case, since a date without an entry reads as 0 and is not
    // counted.
    for (int day = 1; day <= 31; ++day) {
        if (IsMonthDaySigned(year, month, day)) ++count;
    }
    return count;
}

// ---- ad counts ----

void DataManager::UpdateAdTimes(const std::string& adKey) {
    std::string key = adKey + "count";
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key, 0) + 1);
    PlayerPrefs::Save();
}

bool DataManager::IsRemainAdCount(const std::string& adKey) {
    const int limit = hooks.getPerAdWatchTimes ? hooks.getPerAdWatchTimes(adKey) : NoAdWatchLimit;
    // The limit is exclusive: with 5 views allowed, counts 0 to 4 pass and 5 does not.
    return PlayerPrefs::GetInt(adKey + "count", 0) < limit;
}

bool DataManager::IsRemainAdCount(BuffTimeEnum /*buff*/) { return false; }

void DataManager::ResetTimes() {
    if (!hooks.adNames) return;
    for (const std::string& name : hooks.adNames()) PlayerPrefs::SetInt(name + "count", 0);
    PlayerPrefs::Save();
}
