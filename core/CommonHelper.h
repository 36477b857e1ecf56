#pragma once
// Shared functions of the red-packet, ad and activity screens: countdown texts, time stamps,
// arithmetic on large amounts written as (value, unit) = value x 1000^unit, and two
// network-date readers. CommonHelper and NCommonHelper are twins with the same members and
// results; each keeps its own text builder and its own retry counter. Main thread only,
// except GetNISTDate, which blocks and belongs on a worker thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/DateTime.h"

template <class Twin>
class CommonHelperFunctions {
public:
    // "hh:mm:ss" (type 0) or "hh:mm" (other types); the hours only from one hour on, at
    // least two digits each, hours not wrapped at 24: 59 -> "00:59", 3725 -> "01:02:05".
    static std::string ConvertToTime(int time, int type);
    // "hh:mm:ss" with the hours not wrapped: 90000 -> "25:00:00".
    static std::string ConvertToTimeEx(int time);
    // "1d1h1min1s" style; other types than 0 stop after the minutes from one hour on.
    static std::string ParseTimeSeconds(int t, int type);

    // Seconds since 1970-01-01 UTC, rounded half to even.
    static int64_t GetTimeStamp();
    // The stamp's wall-clock time in UTC+8, as a local date-time.
    static engine::DateTime GetLocalTime(int64_t unixTimeStamp, bool accurateToMilliseconds = false);
    static engine::DateTime GetUtcTime();
    // "MM/dd/yyyy HH:mm:ss".
    static std::string GetUtcTimeString();
    static std::string UtcNowToString(const engine::DateTime& date);
    // "MM/dd/yyyy".
    static std::string GetUtcTimeStringNonHours();
    static std::string GetDefaultUTCTimeString();
    static engine::DateTime GetDefaultUTCTime();
    // 1000-01-01 00:00:00: the no-date value of the network-date readers.
    static engine::DateTime GetDummyDate();

    // The network date from the daytime servers of "networkTime.hosts", picked at random:
    // up to 5 attempts per call and up to five further calls; the no-date value (marked UTC)
    // when all fail. Blocks the calling thread: never call it on the main thread.
    static engine::DateTime GetNISTDate();
    // The time page ("networkTime.timePageUrl"), fetched without blocking: the callback gets
    // its date (UTC), or now (UTC) after a failure, which is logged.
    static void GetNISTDateEx(std::function<void(engine::DateTime)> callback);
    static void GetNISTDateExString(std::function<void(std::string)> callback);

    // A daytime reply in the standards-time format ("UTC(NIST)" at position 38), or nullopt.
    static std::optional<engine::DateTime> ReadNistReply(std::string_view reply);
    // The time page's body: a JSON object whose "t" is "MM/dd/yyyy HH:mm:ss" (24-hour).
    static std::optional<engine::DateTime> ReadTimePage(std::string_view body);

    // ---- large amounts ----
    static float FixNumber(float& value, int& unit);
    static double FixNumber(double& value, int& unit);
    static int FixUnit(double& value, int& unit);
    static void AddValue(double& value, int& unit, double valueAdd, int unitAdd, int times = 1);
    static void MinusValue(double value, int unit, double valueMinus, int unitMinus, double& valueOut, int& unitOut);
    static double GetRealValue(double value, int unit);
    static void GetRealExchangeCoins(double& coins, int& unit, double exchange, int unitExchange, double factor,
                                     int coinExchangeUnit);
    static bool IsEqualOrSmaller(double valueBigger, int unitBigger, double valueSmaller, int unitSmaller);
    static bool IsSmaller(double valueBigger, int unitBigger, double valueSmaller, int unitSmaller);
    static void GetTimesValue(double coins, int unit, double valueIn, int unitIn, double& valueOut, int& unitOut);

    static inline int count_gettime = 0;

private:
    static inline std::string sb_;
};

class CommonHelper : public CommonHelperFunctions<CommonHelper> {};
class NCommonHelper : public CommonHelperFunctions<NCommonHelper> {};
