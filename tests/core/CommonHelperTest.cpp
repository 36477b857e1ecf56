/*
 * Checks the shared helpers for countdown texts, time stamps, amounts with units and network time.
 * Most tests are tables of inputs and expected results, and several run the same values through
 * both CommonHelper and NCommonHelper, which have to agree. The network tests point the settings
 * at servers started on loopback, so they depend on no outside host, and load the settings again
 * at the end because these outlive a test. Where a test moves the clock or the time zone, it puts
 * it back before the checks that follow.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "StoreFixture.h"
#include "core/CommonHelper.h"
#include "core/HttpHelper.h"
#include "engine/platform/Settings.h"
#include "tests/support/LoopbackPort.h"
#include "tools/reward-server/RewardServer.h"

namespace {

// One daytime reply per connection on a loopback port.
class OneLineServer {
public:
    // The socket is already listening when the thread starts, so a client may connect as soon as
    // the constructor returns.
    explicit OneLineServer(std::string reply) : reply_(std::move(reply)) {
        fd_ = testsupport::ListenOnLoopback(8, &port_);
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                // Waits at most 20 ms at a time, so that the loop sees stop_ soon even when no
                // client comes.
                if (::poll(&p, 1, 20) != 1) continue;
                int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0) continue;
                // Counted before the reply is written, so a client that has read its line finds
                // its connection already included in Connections().
                ++connections_;
                (void)!::write(c, reply_.data(), reply_.size());
                ::close(c);
            }
        });
    }
    // The order matters: the flag lets the loop end, the join waits for it, and only then is the
    // socket closed that the thread was polling.
    ~OneLineServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    int Port() const { return port_; }
    int Connections() const { return connections_; }

private:
    std::string reply_;
    int fd_ = -1;
    int port_ = 0;
    // Written by the test's thread and read by the server's; connections_ goes the other way. Both
    // are atomic for that reason.
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

using CommonHelperTest = StoreTest;

}  // namespace

TEST(CommonHelperCountdown, ConvertToTimeTexts) {
    struct Case {
        int time;
        int type;
        const char* text;
    } cases[] = {
        {0, 0, "00:00"},         {59, 0, "00:59"},         {599, 0, "09:59"},     {600, 0, "10:00"},
        {3599, 0, "59:59"},      {3600, 0, "01:00:00"},    {3725, 0, "01:02:05"}, {3725, 1, "01:02"},
        {35999, 0, "09:59:59"},  {36000, 0, "10:00:00"},   {90061, 0, "25:01:01"}, {360000, 1, "100:00"},
        {65, 7, "01"},
    };
    // Type 0 shows hours only from 3600 s on, and hours never turn into days: 90061 s is 25 h, 1
    // min and 1 s, so "25:01:01". The other types in the table drop the seconds: 3725 s of type 1
    // is "01:02", and 65 s of type 7 is just the minute, "01".
    for (const Case& c : cases) {
        EXPECT_EQ(CommonHelper::ConvertToTime(c.time, c.type), c.text) << c.time << "/" << c.type;
        EXPECT_EQ(NCommonHelper::ConvertToTime(c.time, c.type), c.text) << c.time << "/" << c.type;
    }
}

TEST(CommonHelperCountdown, LongFormsAndSecondsTexts) {
    // The long form shows the hours even when they are zero, as the 5 s case below demonstrates.
    EXPECT_EQ(CommonHelper::ConvertToTimeEx(90000), "25:00:00");
    EXPECT_EQ(NCommonHelper::ConvertToTimeEx(3725), "01:02:05");
    EXPECT_EQ(CommonHelper::ConvertToTimeEx(5), "00:00:05");
    struct Case {
        int t;
        int type;
        const char* text;
    } cases[] = {
        {90061, 0, "1d1h1min1s"}, {90061, 1, "1d1h1min"}, {86400, 0, "1d0h0min0s"}, {86399, 0, "23h59min59s"},
        {3600, 2, "1h0min"},      {125, 0, "2min5s"},     {125, 1, "2min5s"},       {60, 1, "1min0s"},
        {59, 0, "59s"},           {0, 1, "0s"},
    };
    // The type decides when seconds are left out. With type 1 they go once there are days, so
    // 90061 s ends at the minutes, while 125 s keeps its "5s". With type 2 they are also gone at
    // one hour.
    for (const Case& c : cases) EXPECT_EQ(CommonHelper::ParseTimeSeconds(c.t, c.type), c.text) << c.t;
}

TEST_F(CommonHelperTest, TimeStampsAndDates) {
    struct Stamp {
        int64_t ms;
        int64_t seconds;
    } stamps[] = {{1500, 2}, {2500, 2}, {2501, 3}, {2499, 2}, {1709805600000, 1709805600}};
    // Milliseconds are rounded to the nearest second, and an exact half goes to the even one: 1500
    // and 2500 both give 2, while 2501 gives 3.
    for (const Stamp& s : stamps) {
        engine::DateTime::SetClock(s.ms);
        EXPECT_EQ(CommonHelper::GetTimeStamp(), s.seconds) << s.ms;
    }
    engine::DateTime::SetClock(kStartMs);
    // The stamp's wall-clock time in UTC+8, whatever the device's zone.
    EXPECT_EQ(CommonHelper::GetLocalTime(0).ToString(), "1970-01-01 08:00:00");
    EXPECT_EQ(CommonHelper::GetLocalTime(90).ToString(), "1970-01-01 08:01:30");
    // With true as second argument the stamp is in milliseconds: 1500 is one and a half seconds.
    EXPECT_EQ(CommonHelper::GetLocalTime(1500, true).ToString("HH:mm:ss.fff"), "08:00:01.500");
    // Moves the device's zone by an hour to show that the result does not follow it.
    engine::DateTime::SetTimeZoneOffset(3600);
    EXPECT_EQ(NCommonHelper::GetLocalTime(0).ToString(), "1970-01-01 08:00:00");
    engine::DateTime::SetTimeZoneOffset(0);

    EXPECT_EQ(CommonHelper::GetUtcTimeString(), "03/07/2024 10:00:00");
    // Formats the date it is given, not the clock, which still stands at 10:00:00.
    EXPECT_EQ(CommonHelper::UtcNowToString(engine::DateTime(2024, 3, 7, 15, 4, 5)), "03/07/2024 15:04:05");
    EXPECT_EQ(CommonHelper::GetUtcTimeStringNonHours(), "03/07/2024");
    EXPECT_EQ(CommonHelper::GetDefaultUTCTimeString(), "01/01/2000");
    EXPECT_EQ(CommonHelper::GetDefaultUTCTime().ToString(), "2000-01-01 00:00:00");
    EXPECT_EQ(CommonHelper::GetDummyDate().ToString(), "1000-01-01 00:00:00");
}

TEST(CommonHelperAmounts, FixAddAndMinus) {
    double v = 0.5;
    int u = 2;
    // A unit is a power of a thousand: 0.5 of unit 2 is 0.5 x 1000 x 1000. The unit is passed by
    // reference and is set to 0 along with the conversion.
    EXPECT_DOUBLE_EQ(CommonHelper::FixNumber(v, u), 500000.0);
    EXPECT_EQ(u, 0);
    float fv = 2.0f;
    u = 1;
    EXPECT_FLOAT_EQ(CommonHelper::FixNumber(fv, u), 2000.0f);
    v = 2500000;
    u = 0;
    // The reverse of FixNumber: the value is scaled down in place, and its new unit is the return
    // value.
    EXPECT_EQ(CommonHelper::FixUnit(v, u), 2);
    EXPECT_DOUBLE_EQ(v, 2.5);

    v = 5;
    u = 2;
    CommonHelper::AddValue(v, u, 500, 1);  // 500 thousands = 0.5 millions
    EXPECT_DOUBLE_EQ(v, 5.5);
    EXPECT_EQ(u, 2);
    v = 900;
    u = 0;
    CommonHelper::AddValue(v, u, 2, 1, 3);  // 6 thousands + 0.9 thousands
    EXPECT_DOUBLE_EQ(v, 6.9);
    EXPECT_EQ(u, 1);

    // Starting values that no result can have, so an output left unwritten would fail the checks.
    double out = -1;
    int outUnit = -1;
    CommonHelper::MinusValue(5, 7, 3, 1, out, outUnit);  // six units apart: unchanged
    EXPECT_DOUBLE_EQ(out, 5);
    EXPECT_EQ(outUnit, 7);
    CommonHelper::MinusValue(5, 1, 3, 2, out, outUnit);  // subtracting the bigger unit
    EXPECT_DOUBLE_EQ(out, 0);
    EXPECT_EQ(outUnit, 0);
    CommonHelper::MinusValue(5, 1, 6, 1, out, outUnit);  // below zero
    EXPECT_DOUBLE_EQ(out, 0);
    EXPECT_EQ(outUnit, 0);
    CommonHelper::MinusValue(2, 1, 1500, 0, out, outUnit);  // 2000 - 1500
    EXPECT_DOUBLE_EQ(out, 500);
    EXPECT_EQ(outUnit, 0);

    EXPECT_DOUBLE_EQ(CommonHelper::GetRealValue(2.5, 2), 2500000);
    double coins = 0;
    int coinUnit = 0;
    // 50 thousand times 40 thousand is 2,000,000,000, which is 2 x 1000^3 and so 2 in unit 3.
    CommonHelper::GetRealExchangeCoins(coins, coinUnit, 50, 1, 40, 1);
    EXPECT_DOUBLE_EQ(coins, 2);
    EXPECT_EQ(coinUnit, 3);
    // The result is a plain ratio: 1500 stays in unit 0 and is not turned into 1.5 of unit 1.
    CommonHelper::GetTimesValue(3, 2, 2, 1, out, outUnit);  // 3 millions / 2 thousands
    EXPECT_DOUBLE_EQ(out, 1500);
    EXPECT_EQ(outUnit, 0);
}

TEST(CommonHelperAmounts, ComparisonsAreOppositesOfEachOther) {
    struct Case {
        double vb;
        int ub;
        double vs;
        int us;
        bool equalOrSmaller;
    } cases[] = {
        {1, 2, 999, 1, true}, {999, 1, 1, 2, false}, {5, 1, 5, 1, true}, {5, 1, 6, 1, false}, {6, 1, 5, 1, true},
    };
    // The two names speak of different sides. IsEqualOrSmaller asks whether the second amount is
    // at most the first, IsSmaller whether the first is below the second. For 1 million against
    // 999 thousand the first is true and the other false.
    for (const Case& c : cases) {
        EXPECT_EQ(CommonHelper::IsEqualOrSmaller(c.vb, c.ub, c.vs, c.us), c.equalOrSmaller);
        EXPECT_EQ(NCommonHelper::IsSmaller(c.vb, c.ub, c.vs, c.us), !c.equalOrSmaller);
    }
}

TEST(CommonHelperNetworkDate, ReadsTheStandardsTimeLine) {
    auto when = CommonHelper::ReadNistReply("\n61391 26-12-17 08:05:09 50 0 0 616.8 UTC(NIST) * \n");
    ASSERT_TRUE(when);
    EXPECT_EQ(when->ToString(), "2026-12-17 08:05:09");
    EXPECT_EQ(when->Kind(), engine::DateTimeKind::Utc);
    // Day numbers up to 51544 belong to the 1900s.
    auto old = CommonHelper::ReadNistReply("\n51544 99-12-31 23:59:59 50 0 0 616.8 UTC(NIST) * \n");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->Year(), 1999 + 99);
    // The three refused lines differ from the good one in a single way: a wrong source mark, an
    // end after the time, and a letter in the day number.
    EXPECT_FALSE(CommonHelper::ReadNistReply("\n61391 26-12-17 08:05:09 50 0 0 616.8 UTC(XXXX) * \n"));
    EXPECT_FALSE(CommonHelper::ReadNistReply("\n61391 26-12-17 08:05:09"));
    EXPECT_FALSE(CommonHelper::ReadNistReply("\n6139x 26-12-17 08:05:09 50 0 0 616.8 UTC(NIST) * \n"));
}

TEST(CommonHelperNetworkDate, TheTimePageIsReadWithA24HourClock) {
    auto afternoon = CommonHelper::ReadTimePage(R"({"t":"03/07/2024 13:45:10"})");
    ASSERT_TRUE(afternoon);
    EXPECT_EQ(afternoon->ToString(), "2024-03-07 13:45:10");
    auto noon = NCommonHelper::ReadTimePage(R"({"t":"03/07/2024 12:00:00"})");
    ASSERT_TRUE(noon);
    EXPECT_EQ(noon->Hour(), 12);
    auto midnight = CommonHelper::ReadTimePage(R"({"t":"03/07/2024 00:00:01"})");
    ASSERT_TRUE(midnight);
    EXPECT_EQ(midnight->Hour(), 0);
    // Refused in turn: another date layout, a month 13 (the month comes first), hour 24, a number
    // instead of text, no "t" at all, and a body that is not JSON.
    for (const char* bad : {R"({"t":"2024-03-07 13:45:10"})", R"({"t":"13/07/2024 10:00:00"})",
                            R"({"t":"03/07/2024 24:00:00"})", R"({"t":5})", R"({})", "error"})
        EXPECT_FALSE(CommonHelper::ReadTimePage(bad)) << bad;
}

TEST_F(CommonHelperTest, TheTimePageOfTheLocalServerGivesItsUtcTime) {
    rewardserver::RewardServer::Options options;
    options.settings.encryptPassword = "q7Vm2XrL9tKw4Zp";
    // 2024-03-07 14:30:05 UTC: an afternoon time.
    options.clock = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1709821805)); };
    // The server's clock is 4 h 30 min 5 s ahead of the fixture's, so the text received shows
    // which of the two it came from.
    rewardserver::RewardServer server(std::move(options));
    ASSERT_GT(server.Start(0), 0);
    engine::Settings::Set("networkTime.timePageUrl", server.UrlPrefix() + "gettime.php");
    engine::Settings::Set("reward.testHosts", engine::Json::array({"127.0.0.1"}));

    std::optional<std::string> text;
    CommonHelper::GetNISTDateExString([&](std::string t) { text = std::move(t); });
    // The limit is real time, since the reply comes over a real socket while the engine's time
    // moves by 0.02 s per frame. The short sleep leaves the server's threads room to work.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!text && std::chrono::steady_clock::now() < deadline) {
        engine::Engine::RunFrame(0.02);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(text, "03/07/2024 14:30:05");
    EXPECT_TRUE(errors.empty());

    // A failed fetch gives the device's UTC time.
    server.Stop();
    // The address still names the stopped server, so this fetch fails and the result has to be the
    // fixture's 10:00:00, not the server's 14:30:05.
    std::optional<engine::DateTime> fallback;
    CommonHelper::GetNISTDateEx([&](engine::DateTime d) { fallback = d; });
    const auto again = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fallback && std::chrono::steady_clock::now() < again) {
        engine::Engine::RunFrame(0.02);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->ToString(), "2024-03-07 10:00:00");
    EXPECT_TRUE(Logged("the time page could not be fetched"));
    engine::Settings::Load();
}

TEST_F(CommonHelperTest, ThePageAddressMustBeHttpsOrALoopbackOrTestHost) {
    engine::Settings::Set("networkTime.timePageUrl", "http://time.example.com/gettime.php");
    std::optional<engine::DateTime> date;
    CommonHelper::GetNISTDateEx([&](engine::DateTime d) { date = d; });
    // No frame has run: a refused address is answered within the call, with the device's time, and
    // no request is started.
    ASSERT_TRUE(date);
    EXPECT_EQ(date->ToString(), "2024-03-07 10:00:00");
    EXPECT_FALSE(HttpHelper::IsBusy());
    EXPECT_TRUE(Logged("networkTime.timePageUrl"));
    engine::Settings::Load();
}

TEST_F(CommonHelperTest, TheDaytimeReaderTriesUpToThirtyTimesThenGivesTheNoDateValue) {
    OneLineServer good("\n61391 26-12-17 08:05:09 50 0 0 616.8 UTC(NIST) * \n");
    engine::Settings::Set("networkTime.hosts", engine::Json::array({"127.0.0.1"}));
    engine::Settings::Set("networkTime.port", good.Port());
    EXPECT_EQ(CommonHelper::GetNISTDate().ToString(), "2026-12-17 08:05:09");
    // The first valid reply ends the tries.
    EXPECT_EQ(good.Connections(), 1);

    OneLineServer wrong("not the standards format");
    engine::Settings::Set("networkTime.port", wrong.Port());
    engine::DateTime none = NCommonHelper::GetNISTDate();
    EXPECT_EQ(none.ToString(), "1000-01-01 00:00:00");
    EXPECT_EQ(none.Kind(), engine::DateTimeKind::Utc);
    // The only host listed is this server, so all thirty tries arrive here.
    EXPECT_EQ(wrong.Connections(), 30);
    // The static try counter is back at zero after giving up, so a later call does not begin with
    // its tries used up.
    EXPECT_EQ(NCommonHelper::count_gettime, 0);
    engine::Settings::Load();
}
