#pragma once
// Calendar date-times and the wall clock. Apart from realtimeSinceStartup, this is the only
// place that reads the wall clock, and tests can fix it (SetClock), move it (OffsetClock)
// and fix the local time zone (SetTimeZoneOffset), so that every date rule can be tested
// without waiting.
//
// A DateTime is a civil date and time to the millisecond, marked local, UTC or unspecified
// (a parsed text); arithmetic never converts between zones. Text form: "yyyy-MM-dd HH:mm:ss".
// Safe to call from any thread.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };

// A span of time to the millisecond.
class TimeSpan {
public:
    TimeSpan() = default;
    static TimeSpan FromMilliseconds(int64_t ms) { return TimeSpan(ms); }
    static TimeSpan FromSeconds(double s) { return TimeSpan(static_cast<int64_t>(std::llround(s * 1000.0))); }
    static TimeSpan FromDays(double d) { return FromSeconds(d * 86400.0); }

    int64_t Milliseconds64() const { return ms_; }
    double TotalMilliseconds() const { return static_cast<double>(ms_); }
    double TotalSeconds() const { return ms_ / 1000.0; }
    double TotalMinutes() const { return ms_ / 60000.0; }
    double TotalHours() const { return ms_ / 3600000.0; }
    double TotalDays() const { return ms_ / 86400000.0; }
    // Components, truncated toward zero (a negative span gives negative components).
    int Days() const { return static_cast<int>(ms_ / 86400000); }
    int Hours() const { return static_cast<int>(ms_ / 3600000 % 24); }
    int Minutes() const { return static_cast<int>(ms_ / 60000 % 60); }
    int Seconds() const { return static_cast<int>(ms_ / 1000 % 60); }

    TimeSpan operator+(TimeSpan o) const { return TimeSpan(ms_ + o.ms_); }
    TimeSpan operator-(TimeSpan o) const { return TimeSpan(ms_ - o.ms_); }
    TimeSpan operator-() const { return TimeSpan(-ms_); }
    auto operator<=>(const TimeSpan&) const = default;

private:
    explicit TimeSpan(int64_t ms) : ms_(ms) {}
    int64_t ms_ = 0;
};

class DateTime {
public:
    // 1970-01-01 00:00:00, unspecified.
    DateTime() = default;
    // Fields out of range are normalised (month 13 is January of the next year).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime Now();     // local
    static DateTime UtcNow();  // UTC
    static DateTime Today();   // local, at midnight
    static int64_t UnixSeconds();
    static int64_t UnixMilliseconds();

    // The local or UTC date-time of an instant given in Unix seconds.
    static DateTime FromUnixSeconds(int64_t seconds, DateTimeKind kind = DateTimeKind::Local);
    // The instant; an unspecified date-time counts as local.
    int64_t ToUnixSeconds() const;
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    int Year() const;
    int Month() const;  // 1..12
    int Day() const;    // 1..31
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfWeek() const;  // 0 Sunday .. 6 Saturday
    int DayOfYear() const;  // 1..366
    DateTime Date() const;  // same day at midnight
    TimeSpan TimeOfDay() const;
    DateTimeKind Kind() const { return kind_; }
    static int DaysInMonth(int year, int month);

    DateTime AddMilliseconds(double ms) const;
    DateTime AddSeconds(double s) const { return AddMilliseconds(s * 1000.0); }
    DateTime AddMinutes(double m) const { return AddMilliseconds(m * 60000.0); }
    DateTime AddHours(double h) const { return AddMilliseconds(h * 3600000.0); }
    DateTime AddDays(double d) const { return AddMilliseconds(d * 86400000.0); }
    DateTime operator+(TimeSpan t) const;
    DateTime operator-(TimeSpan t) const;
    TimeSpan operator-(const DateTime& other) const;
    bool operator==(const DateTime& o) const { return ms_ == o.ms_; }
    auto operator<=>(const DateTime& o) const { return ms_ <=> o.ms_; }

    // Format tokens: yyyy, yy, MM, M, dd, d, HH, H, mm, m, ss, s, fff; any other character is
    // copied. The default is "yyyy-MM-dd HH:mm:ss".
    std::string ToString(std::string_view format = "yyyy-MM-dd HH:mm:ss") const;

    // Reads "yyyy-MM-dd HH:mm:ss" and its relaxed forms: '-' or '/' between date parts, one-
    // or two-digit fields, the time (or its seconds) left out, 'T' for the space, a fraction
    // of a second. Anything else, or an impossible date, is nullopt.
    static std::optional<DateTime> Parse(std::string_view text,
                                         DateTimeKind kind = DateTimeKind::Unspecified);

    // Test clock: fixes the current instant (Unix milliseconds) until ResetClock.
    static void SetClock(int64_t unixMilliseconds);
    // Moves the clock (fixed or real) by the given seconds; offsets add up.
    static void OffsetClock(double seconds);
    // Fixes the local zone's offset from UTC in seconds (nullopt: the system's zone).
    static void SetTimeZoneOffset(std::optional<int> seconds);
    static void ResetClock();

private:
    DateTime(int64_t civilMs, DateTimeKind kind) : ms_(civilMs), kind_(kind) {}
    int64_t ms_ = 0;  // civil milliseconds since 1970-01-01 00:00:00 of its own zone
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
