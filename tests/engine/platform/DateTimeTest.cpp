/*
 * Pins down the date type: parsing, formatting, calendar arithmetic, the replaceable clock and
 * conversion to and from Unix seconds. The fixture fixes the local zone, so expected texts do not
 * depend on the machine, and resets the clock after each test because the clock is shared by the
 * whole process.
 */
#include <gtest/gtest.h>

#include "engine/platform/DateTime.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

namespace {

class DateTimeTest : public ::testing::Test {
protected:
    // Local time is eight hours ahead of UTC, so 00:05:09 UTC reads 08:05:09 here.
    void SetUp() override { DateTime::SetTimeZoneOffset(8 * 3600); }
    void TearDown() override { DateTime::ResetClock(); }
};

}  // namespace

TEST_F(DateTimeTest, ParsesTheStoredFormAndItsRelaxedForms) {
    struct Case {
        const char* text;
        const char* normalized;  // nullptr: refused
    };
    // Single digits, slashes and missing seconds are accepted, but mixed separators, a lone hour,
    // hour 24 and trailing text are refused.
    const Case cases[] = {
        {"2026-12-17 08:05:09", "2026-12-17 08:05:09"},
        {"2024-3-7 8:5:9", "2024-03-07 08:05:09"},
        {"2024/03/07 23:59", "2024-03-07 23:59:00"},
        {"2024-02-29", "2024-02-29 00:00:00"},
        {"2024-02-29T12:00:00.250", "2024-02-29 12:00:00"},
        {"  2020-01-02 00:00:00\r\n", "2020-01-02 00:00:00"},
        {"2023-02-29 00:00:00", nullptr},
        {"2024-13-01", nullptr},
        {"2024-00-10", nullptr},
        {"2024-01-01 24:00:00", nullptr},
        {"2024-01-01 10:60", nullptr},
        {"2024-01-01 10", nullptr},
        {"2024-01/01", nullptr},
        {"12/17/2026 08:05:09", nullptr},
        {"2024-01-01 10:00:00 PM", nullptr},
        {"", nullptr},
        {"not a date", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = DateTime::Parse(c.text);
        if (c.normalized) {
            ASSERT_TRUE(parsed.has_value());
            EXPECT_EQ(parsed->ToString(), c.normalized);
        } else {
            EXPECT_FALSE(parsed.has_value());
        }
    }
    // The default text form leaves out milliseconds, so the fraction has to be checked on its own.
    EXPECT_EQ(DateTime::Parse("2024-02-29T12:00:00.250")->Millisecond(), 250);
}

TEST_F(DateTimeTest, FormatsWithTheUsualTokens) {
    DateTime t(2024, 3, 7, 9, 5, 3, 42);
    EXPECT_EQ(t.ToString(), "2024-03-07 09:05:03");
    EXPECT_EQ(t.ToString("yyyy-MM-dd"), "2024-03-07");
    EXPECT_EQ(t.ToString("yyyy/M/d"), "2024/3/7");
    // Single-letter tokens print without a leading zero, while fff pads 42 milliseconds to 042.
    EXPECT_EQ(t.ToString("yy.MM.dd H:m:s.fff"), "24.03.07 9:5:3.042");
    EXPECT_EQ(t.ToString("HH:mm"), "09:05");
}

TEST_F(DateTimeTest, CalendarArithmetic) {
    DateTime t(2024, 2, 28, 23, 59, 30);
    EXPECT_EQ(t.AddSeconds(30).ToString(), "2024-02-29 00:00:00");
    EXPECT_EQ(t.AddDays(2).ToString(), "2024-03-01 23:59:30");
    EXPECT_EQ(DateTime(2023, 12, 31).AddDays(1).ToString("yyyy-MM-dd"), "2024-01-01");
    // Values out of range carry over: month 13 of 2024 is January 2025, and day 0 of March is the
    // last day of February.
    EXPECT_EQ(DateTime(2024, 13, 1).ToString("yyyy-MM-dd"), "2025-01-01");
    EXPECT_EQ(DateTime(2024, 3, 0).ToString("yyyy-MM-dd"), "2024-02-29");
    EXPECT_EQ(DateTime(2024, 3, 7).DayOfWeek(), 4);  // a Thursday
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    // From noon on the 7th to midnight on the 9th is 36 hours: 1.5 days in total, or 1 whole day
    // with 12 hours left over.
    TimeSpan gap = DateTime(2024, 3, 9) - DateTime(2024, 3, 7, 12);
    EXPECT_DOUBLE_EQ(gap.TotalDays(), 1.5);
    EXPECT_EQ(gap.Days(), 1);
    EXPECT_EQ(gap.Hours(), 12);
    EXPECT_EQ(t.Date().ToString(), "2024-02-28 00:00:00");
    // 23 * 3600 + 59 * 60 + 30 = 86370.
    EXPECT_EQ(t.TimeOfDay().TotalSeconds(), 86370);
    EXPECT_LT(DateTime(2024, 1, 1), DateTime(2024, 1, 2));
    // A century year is a leap year only when it divides by 400, so 1900 has 28 days in February
    // and 2000 has 29.
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
}

TEST_F(DateTimeTest, TheClockCanBeFixedAndMoved) {
    // 2026-12-17 00:05:09 UTC
    const int64_t unix = 1797465909;
    // The clock is set in milliseconds but read back in seconds.
    DateTime::SetClock(unix * 1000);
    EXPECT_EQ(DateTime::UnixSeconds(), unix);
    EXPECT_EQ(DateTime::UtcNow().ToString(), "2026-12-17 00:05:09");
    EXPECT_EQ(DateTime::Now().ToString(), "2026-12-17 08:05:09");
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Today().ToString(), "2026-12-17 00:00:00");
    DateTime::OffsetClock(16 * 3600);
    EXPECT_EQ(DateTime::Now().ToString(), "2026-12-18 00:05:09");
    // Offsets add up: this one acts on top of the 16 hours already applied.
    DateTime::OffsetClock(-60);
    EXPECT_EQ(DateTime::UnixSeconds(), unix + 16 * 3600 - 60);
    DateTime::ResetClock();
    EXPECT_GT(DateTime::UnixSeconds(), 1700000000);  // the real clock again
}

TEST_F(DateTimeTest, UnixSecondsConvertThroughTheLocalZone) {
    const int64_t unix = 1797465909;
    DateTime local = DateTime::FromUnixSeconds(unix);
    EXPECT_EQ(local.ToString(), "2026-12-17 08:05:09");
    EXPECT_EQ(local.ToUnixSeconds(), unix);
    DateTime utc = DateTime::FromUnixSeconds(unix, DateTimeKind::Utc);
    EXPECT_EQ(utc.ToString(), "2026-12-17 00:05:09");
    EXPECT_EQ(utc.ToUnixSeconds(), unix);
    EXPECT_EQ(utc.ToLocalTime().ToString(), local.ToString());
    EXPECT_EQ(local.ToUniversalTime().ToString(), utc.ToString());
    // A parsed text counts as local time.
    EXPECT_EQ(DateTime::Parse("2026-12-17 08:05:09")->ToUnixSeconds(), unix);
    EXPECT_EQ(DateTime::FromUnixSeconds(0, DateTimeKind::Utc).ToString(), "1970-01-01 00:00:00");
    // A negative count has to borrow from the previous day instead of giving a negative time of
    // day.
    EXPECT_EQ(DateTime::FromUnixSeconds(-1, DateTimeKind::Utc).ToString(), "1969-12-31 23:59:59");
}
