// The seven-day sign-in's rewards on the local server: the money page (target 2008) pays task
// 52007 once for the device and stays finished on later days, the red packet (target 2009)
// pays task 52008 once a day; the notice list carries the marquee's speed and interval.
#include <gtest/gtest.h>

#include <atomic>

#include "RewardServerTestSupport.h"

namespace rstest {
namespace {

// Replaces the base SetUp, because the marquee values and a clock counted in whole days have to be
// in the options before the server is built. The base TearDown still stops the server.
class SignRewardTasksTest : public RewardServerFixture {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        RewardServer::Options options;
        options.settings = TestSettings();
        options.settings.marqueeSpeed = 1.5;
        options.settings.marqueeInterval = 90;
        // The server calls this while it handles requests, so daysAhead is atomic. The lambda
        // holds this fixture's address, so the server must be gone before the fixture's members
        // are; TearDown resets it in time.
        options.clock = [this] { return FixedNow() + std::chrono::hours(24) * daysAhead.load(); };
        server_ = std::make_unique<RewardServer>(std::move(options));
        port_ = server_->Start(0);
        ASSERT_GT(port_, 0) << server_->Error();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client_->set_read_timeout(5, 0);
        Relogin();
    }
    // A login replaces the session, so sid has to be taken again each time.
    void Relogin() {
        json login = Login("dev-seven");
        sid = login["sid"];
    }
    // Reports one finish with an extra of 0, so the amount paid comes from the task's own prize.
    HttpReply Event(int id) {
        json body = SessionBody("dev-seven", sid);
        body["targetType"] = 100;
        body["targetId"] = id;
        body["targetExtra"] = 0;
        body["finishCount"] = 1;
        return Post("/event.php", body);
    }
    // Gives finished/needed and the status as one text: "1/1 s1" is one of one, with status 1 for
    // finished.
    static std::string State(const json& list, int taskId) {
        for (const json& t : list)
            if (t["taskId"] == taskId)
                return std::to_string(t["taskFinishCount"].get<int>()) + "/" + std::to_string(t["taskCount"].get<int>()) +
                       " s" + std::to_string(t["status"].get<int>());
        return "missing";
    }
    // Read from the store rather than a reply, so it shows what was really credited.
    int64_t Balance() { return server_->Store()->FindByDevice("dev-seven")->score; }
    // Taken from the default table, which these settings leave in place, so the test follows a
    // change of prize. An unknown id gives 0.
    static int64_t Prize(int taskId) {
        for (const rewardserver::TaskConfig& t : rewardserver::DefaultTasks())
            if (t.id == taskId) return t.prize;
        return 0;
    }

    std::atomic<int> daysAhead{0};
    std::string sid;
};

TEST_F(SignRewardTasksTest, TheMoneyPagePaysOnceForTheDeviceAndTheRedPacketOnceADay) {
    const int64_t start = Balance();
    HttpReply money = Event(2008);
    ASSERT_EQ(money.Result(), "success") << money.text;
    EXPECT_EQ(State(money.body["taskList"], 52007), "1/1 s1");
    EXPECT_EQ(Balance(), start + Prize(52007));
    HttpReply red = Event(2009);
    EXPECT_EQ(State(red.body["taskList"], 52008), "1/1 s1");
    EXPECT_EQ(Balance(), start + Prize(52007) + Prize(52008));
    Event(2009);
    EXPECT_EQ(Balance(), start + Prize(52007) + Prize(52008)) << "one red packet a day";

    // The days run on from FixedNow: 5 March, then 6 March.
    for (int day = 1; day <= 2; ++day) {
        SCOPED_TRACE(day);
        daysAhead = day;
        Relogin();
        // Taken after the login, so only what the events pay is measured.
        const int64_t before = Balance();
        // Asked for before any event of the new day, so the finished state can only come from an
        // earlier day.
        HttpReply list = Post("/updateevent.php", SessionBody("dev-seven", sid));
        EXPECT_EQ(State(list.body["taskList"], 52007), "1/1 s1") << "the money page stays finished";
        EXPECT_EQ(Event(2008).Result(), "success");
        EXPECT_EQ(Balance(), before) << "a second money page pays nothing";
        HttpReply again = Event(2009);
        EXPECT_EQ(State(again.body["taskList"], 52008), "1/1 s1");
        EXPECT_EQ(Balance(), before + Prize(52008)) << "the red packet pays again on a new day";
    }
}

TEST_F(SignRewardTasksTest, TheNoticeListCarriesTheMarqueeSettings) {
    HttpReply r = Post("/getnoticelist.php", SessionBody("dev-seven", sid));
    ASSERT_EQ(r.Result(), "success") << r.text;
    // Both values differ from the defaults of 1 and 180, so a reply that ignored the settings
    // would fail.
    EXPECT_DOUBLE_EQ(r.body["marqueeSpeed"].get<double>(), 1.5);
    EXPECT_EQ(r.body["marqueeInterval"], 90);
}

}  // namespace
}  // namespace rstest
