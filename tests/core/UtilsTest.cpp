/*
 * Checks helpers that need no running scene: side and size arithmetic, number and time texts,
 * timestamps, curves, shuffling, JSON and version comparison. Much of it runs as tables, where a
 * row holds one input and the answers of several functions. Console logging, the clock and the
 * time zone are global; the tests that change them set them back before they end. The random
 * source is global too and is seeded before the shuffles that are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

#include "core/ConvertFormat.h"
#include "core/Format.h"
#include "core/Utils.h"
#include "engine/Log.h"

using engine::DateTime;
using engine::DateTimeKind;

TEST(UtilsTest, SideArithmetic) {
    struct Row {
        Side side;
        Side mirror;
        int dx;
        int dy;
        Side horizontal;
        Side vertical;
        bool diagonal;
    };
    // The y axis points up, so Top is +1. A slanted side is the sum of its parts: TopLeft is (-1,
    // 1), made of Left and Top, and its mirror negates both. Straight sides have Null on the other
    // axis. The last two rows cast 9 and -1 into the enum and expect the answers of Null.
    const Row rows[] = {
        {Side::Null, Side::Null, 0, 0, Side::Null, Side::Null, false},
        {Side::Top, Side::Bottom, 0, 1, Side::Null, Side::Top, false},
        {Side::Bottom, Side::Top, 0, -1, Side::Null, Side::Bottom, false},
        {Side::Right, Side::Left, 1, 0, Side::Right, Side::Null, false},
        {Side::Left, Side::Right, -1, 0, Side::Left, Side::Null, false},
        {Side::TopRight, Side::BottomLeft, 1, 1, Side::Right, Side::Top, true},
        {Side::TopLeft, Side::BottomRight, -1, 1, Side::Left, Side::Top, true},
        {Side::BottomRight, Side::TopLeft, 1, -1, Side::Right, Side::Bottom, true},
        {Side::BottomLeft, Side::TopRight, -1, -1, Side::Left, Side::Bottom, true},
        {static_cast<Side>(9), Side::Null, 0, 0, Side::Null, Side::Null, false},
        {static_cast<Side>(-1), Side::Null, 0, 0, Side::Null, Side::Null, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.side));
        EXPECT_EQ(Utils::MirrorSide(r.side), r.mirror);
        EXPECT_EQ(Utils::SideOffsetX(r.side), r.dx);
        EXPECT_EQ(Utils::SideOffsetY(r.side), r.dy);
        EXPECT_EQ(Utils::SideHorizontal(r.side), r.horizontal);
        EXPECT_EQ(Utils::SideVertical(r.side), r.vertical);
        EXPECT_EQ(Utils::IsDiagonalSide(r.side), r.diagonal);
    }
}

TEST(UtilsTest, SideListsKeepTheirOrder) {
    const std::vector<Side> all = {Side::Top,     Side::Bottom,   Side::Right,       Side::Left,
                                   Side::TopLeft, Side::TopRight, Side::BottomRight, Side::BottomLeft};
    EXPECT_EQ(Utils::allSides, all);
    // Straight sides fill the first four places of the full list and slanted ones the last four,
    // in the same order.
    EXPECT_EQ(Utils::straightSides, std::vector<Side>(all.begin(), all.begin() + 4));
    EXPECT_EQ(Utils::slantedSides, std::vector<Side>(all.begin() + 4, all.end()));
    // Every side and its mirror cancel out.
    for (Side s : Utils::allSides) {
        EXPECT_EQ(Utils::SideOffsetX(s) + Utils::SideOffsetX(Utils::MirrorSide(s)), 0);
        EXPECT_EQ(Utils::SideOffsetY(s) + Utils::SideOffsetY(Utils::MirrorSide(s)), 0);
    }
}

TEST(UtilsTest, RescueFigureSizes) {
    struct Row {
        int w, h;
        RescueGingerManSize size;
    };
    const Row rows[] = {{1, 2, RescueGingerManSize::Size1x2}, {2, 1, RescueGingerManSize::Size2x1},
                        {2, 4, RescueGingerManSize::Size2x4}, {4, 2, RescueGingerManSize::Size4x2},
                        {3, 6, RescueGingerManSize::Size3x6}, {6, 3, RescueGingerManSize::Size6x3},
                        {4, 8, RescueGingerManSize::Size4x8}, {8, 4, RescueGingerManSize::Size8x4}};
    for (const Row& r : rows) {
        EXPECT_EQ(Utils::GetRescueGingerManSize(r.w, r.h), r.size);
        EXPECT_EQ(Utils::GetRescueGingerManSizeWidth(r.size), r.w);
        EXPECT_EQ(Utils::GetRescueGingerManSizeHeight(r.size), r.h);
    }
    // A square or empty figure matches no size and gives Null, whose width is 0, as is the height
    // of a value outside the table.
    EXPECT_EQ(Utils::GetRescueGingerManSize(3, 3), RescueGingerManSize::Null);
    EXPECT_EQ(Utils::GetRescueGingerManSize(0, 0), RescueGingerManSize::Null);
    EXPECT_EQ(Utils::GetRescueGingerManSizeWidth(RescueGingerManSize::Null), 0);
    EXPECT_EQ(Utils::GetRescueGingerManSizeHeight(static_cast<RescueGingerManSize>(42)), 0);
}

TEST(UtilsTest, NumberAndDurationTexts) {
    EXPECT_EQ(Utils::GetCurrencyNumberString(1234567), "1,234,567");
    EXPECT_EQ(Utils::GetCurrencyNumberString(999), "999");
    EXPECT_EQ(Utils::GetCurrencyNumberString(-1500), "-1,500");
    EXPECT_EQ(Utils::GetCurrencyNumberString(4000000000u), "4,000,000,000");
    // Exactly halfway between 1234 and 1235; rounding half to even would give 1,234.
    EXPECT_EQ(Utils::GetCurrencyNumberString(1234.5), "1,235");
    // Whole numbers are grouped without the formatter, as the formatter groups them.
    const int counts[] = {std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 1, -1000000, -1000, -999, -1,
                          0, 1, 12, 123, 999, 1000, 9999, 10000, 100000, 999999, 1000000, 123456789,
                          std::numeric_limits<int>::max()};
    for (int count : counts)
        EXPECT_EQ(Utils::GetCurrencyNumberString(count), Format(Utils::strCurrencyHeader, count)) << count;
    EXPECT_EQ(Utils::GetCurrencyNumberString(std::numeric_limits<int>::min()), "-2,147,483,648");

    struct Row {
        int seconds;
        const char* time;
        const char* ms;
        const char* hms;
    };
    // time drops the hours below 3600 s and adds days from 86400 s, ms lets the minutes grow and
    // hms lets the hours grow. 90061 = 86400 + 3600 + 60 + 1 becomes 1d:01:01:01, 1501:01 (1440 +
    // 60 + 1 minutes) and 25:01:01.
    const Row rows[] = {
        {0, "00:00", "00:00", "00:00:00"},          {59, "00:59", "00:59", "00:00:59"},
        {3599, "59:59", "59:59", "00:59:59"},       {3600, "01:00:00", "60:00", "01:00:00"},
        {3725, "01:02:05", "62:05", "01:02:05"},    {86399, "23:59:59", "1439:59", "23:59:59"},
        {86400, "1d:00:00:00", "1440:00", "24:00:00"}, {90061, "1d:01:01:01", "1501:01", "25:01:01"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.seconds);
        EXPECT_EQ(Utils::GetTimeFormat(r.seconds), r.time);
        EXPECT_EQ(vantrel::ConvertFormat::ConvertTimToMS(r.seconds), r.ms);
        EXPECT_EQ(vantrel::ConvertFormat::ConvertTimeToHMS(r.seconds), r.hms);
    }
    EXPECT_EQ(vantrel::ConvertFormat::ConvertNumberToCurrency(1234567), "1,234,567");
}

TEST(UtilsTest, TimestampsAreWallClockSecondsAndSixtyFourBit) {
    DateTime local(2024, 3, 5, 10, 20, 30, 900, DateTimeKind::Local);
    // The wall clock of the value is taken as it stands.
    EXPECT_EQ(Utils::ConvertToTimestamp(local), 1709634030);
    EXPECT_DOUBLE_EQ(Utils::ConvertToTimestampDouble(local), 1709634030.9);
    DateTime late(2100, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
    // Past the signed 32-bit limit of 2147483647, so the result needs 64 bits.
    EXPECT_EQ(Utils::ConvertToTimestamp(late), 4102444800LL);
    EXPECT_EQ(vantrel::ConvertFormat::ConvertToTimestamp(late), 4102444800LL);
    // Before the epoch the seconds truncate toward zero.
    EXPECT_EQ(Utils::ConvertToTimestamp(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc)), 0);

    DateTime back = Utils::UnixTimeStampToDateTime(1709634030);
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(back.ToString(), "2024-03-05 10:20:30");
}

TEST(UtilsTest, LocalEpochConversionAndRemainTime) {
    // With a fixed offset of one hour the result does not depend on the machine's zone, and epoch
    // 0 reads 01:00 local time.
    DateTime::SetTimeZoneOffset(3600);
    DateTime local = vantrel::ConvertFormat::UnixTimeStampToDateTime(0);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.ToString(), "1970-01-01 01:00:00");

    DateTime::SetClock(int64_t(1700000000) * 1000);  // 2023-11-14 22:13:20 UTC
    auto span = vantrel::ConvertFormat::GetRemainTime("2023-11-01 00:00:00", "2023-11-15 00:00:00");
    // The span runs from the set clock to the end time: 22:13:20 to midnight is 1:46:40, or 6400
    // s. The one-hour offset does not enter, or 2800 s would be left, and the span is not measured
    // from the start time, which would give 14 days.
    EXPECT_EQ(span.Milliseconds64(), int64_t(6400) * 1000);
    // A start that is no date, or an empty end, gives a zero span.
    EXPECT_EQ(vantrel::ConvertFormat::GetRemainTime("soon", "2023-11-15 00:00:00").Milliseconds64(), 0);
    EXPECT_EQ(vantrel::ConvertFormat::GetRemainTime("2023-11-01", "").Milliseconds64(), 0);
    DateTime::ResetClock();
    DateTime::SetTimeZoneOffset(std::nullopt);

    engine::Color c = vantrel::ConvertFormat::ConvertColor(255, 0, 51);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    // 51 / 255 = 0.2; alpha is 1 when left out.
    EXPECT_FLOAT_EQ(c.b, 0.2f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_FLOAT_EQ(vantrel::ConvertFormat::ConvertColor(0, 0, 0, 102).a, 0.4f);
}

TEST(UtilsTest, BezierAndStrings) {
    engine::Vector3 a(0, 0, 0), p(50, 300, 0), b(100, 0, 0);
    EXPECT_EQ(Utils::Bezier(0.0f, a, p, b), a);
    EXPECT_EQ(Utils::Bezier(1.0f, a, p, b), b);
    // At the middle the weights are 0.25, 0.5 and 0.25: x = 25 + 25, y = 0.5 * 300 = 150. The
    // curve is pulled toward p without touching it.
    EXPECT_EQ(Utils::Bezier(0.5f, a, p, b), engine::Vector3(50, 150, 0));

    EXPECT_EQ(Utils::StringReplaceAt("abc", 1, 'x'), "axc");
    EXPECT_EQ(Utils::StringReplaceAt("abc", 3, 'x'), "abc");
    EXPECT_EQ(Utils::StringReplaceAt("", 0, 'x'), "");
}

TEST(UtilsTest, ShuffleUsesTheSeededEngineSource) {
    std::vector<int> base(20);
    std::iota(base.begin(), base.end(), 0);
    engine::Random::InitState(7);
    std::vector<int> first = base;
    Utils::Shuffle(first);
    engine::Random::InitState(7);
    std::vector<int> second = base;
    // The pointer overload must draw the same numbers as the reference one, hence the equal result
    // under the same seed.
    Utils::Shuffle(&second);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, base);
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    // Sorting back to 0..19 shows that no element was lost or doubled.
    EXPECT_EQ(sorted, base);

    std::vector<int> one = {5};
    Utils::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{5});
    Utils::Shuffle(static_cast<std::vector<int>*>(nullptr));
}

TEST(UtilsJsonTest, JsonObjectsToMapsAndForms) {
    auto dict = Utils::JsonToDict(R"({"a": 1, "b": "x", "c": null})");
    ASSERT_EQ(dict.size(), 3u);
    EXPECT_EQ(dict["a"], 1);
    EXPECT_EQ(dict["b"], "x");
    engine::Log::SetConsole(false);
    EXPECT_TRUE(Utils::JsonToDict("[1, 2]").empty());
    EXPECT_TRUE(Utils::JsonToDict("{broken").empty());
    engine::Log::SetConsole(true);

    engine::WebForm form = Utils::JsonToWWWForm(R"({"uid": "7", "n": 3, "f": 0.5, "ok": true, "none": null})");
    std::vector<std::pair<std::string, std::string>> fields;
    for (const auto& p : form.Parts()) fields.emplace_back(p.name, p.value);
    // Fields come out in key order, not in the order of the text; the null one is left out and
    // true is spelled True.
    EXPECT_EQ(fields, (std::vector<std::pair<std::string, std::string>>{
                          {"f", "0.5"}, {"n", "3"}, {"ok", "True"}, {"uid", "7"}}));
    engine::WebForm empty = Utils::JsonToWWWForm(R"({"none": null})");
    ASSERT_EQ(empty.Parts().size(), 1u);
    EXPECT_EQ(empty.Parts()[0].name, "this post is null");
    EXPECT_EQ(empty.Parts()[0].value, "0");
}

TEST(UtilsTest, IosVersionComparison) {
    struct Case {
        const char* os;
        const char* target;
        bool atLeast;
    } cases[] = {
        {"iOS 14.2", "14.2", true},          {"iOS 14.2", "14.2.0", true},   {"iOS 14.2", "14.2.1", false},
        {"iPhone OS 9.3.5", "9.3", true},    {"iPhone OS 9.3.5", "10", false}, {"iOS 10.0", "9.9.9", true},
        {"iOS 13.10", "13.9", true},         {"iOS 13", "13.0.0", true},     {"iOS 12.4.8.1", "12.4.9", false},
        {"iOS beta.1", "0.1", true},         {"", "0", true},                {"", "1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::IsEqualOrHighlIOSVersion(c.target, c.os), c.atLeast) << c.os << " >= " << c.target;
}
