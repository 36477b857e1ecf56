/*
 * Drives the reward server's ad endpoints over HTTP on the loopback address. The fixture starts a
 * server on an in-memory database and logs one device in; /getlimitedcond.php then answers with
 * the ad rules, /watchvideo.php counts a reported video, and Admin sets switches that change those
 * answers. The server takes its time from the fixture's now, so a test reaches the next day by
 * changing that member.
 */
#include <gtest/gtest.h>

#include "RewardServerTestSupport.h"

namespace rstest {
namespace {

class AdEndpointsTest : public RewardServerFixture {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        RewardServer::Options options;
        options.settings = TestSettings();
        options.dbPath = ":memory:";
        // The clock reads now when it is called, so moving now forward works on the running
        // server.
        options.clock = [this] { return now; };
        server_ = std::make_unique<RewardServer>(std::move(options));
        // Port 0 lets the system choose; Start returns the port in use, or 0 when it fails.
        port_ = server_->Start(0);
        ASSERT_GT(port_, 0) << server_->Error();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client_->set_read_timeout(5, 0);
        // Login comes last because it needs both the running server and the client.
        sid = Login("dev-ads")["sid"];
    }
    // Reports one video for "dev-ads" and returns the reply. "success" only means that the report
    // was handled: a ban and a full count answer with it too, and action tells them apart (0
    // counted, 2 over the limit, 3 banned).
    json Watch(const std::string& src = "AddFiveStep") {
        json body = SessionBody("dev-ads", sid);
        body["videoSrc"] = src;
        body["isClick"] = false;
        body["adpId"] = "IronSource";
        HttpReply r = Post("/watchvideo.php", body);
        EXPECT_EQ(r.Result(), "success") << r.text;
        return r.body;
    }

    std::chrono::system_clock::time_point now = FixedNow();
    std::string sid;
};

TEST_F(AdEndpointsTest, TheRulesCarryEveryRequiredFieldWithItsType) {
    HttpReply r = Post("/getlimitedcond.php", SessionBody("dev-ads", sid));
    ASSERT_EQ(r.Result(), "success") << r.text;
    // On a missing key, operator[] yields null, so these type checks also fail when a field is
    // absent.
    EXPECT_TRUE(r.body["watchBan"].is_boolean());
    for (const char* key : {"watchCountLimit", "watchIntervalLimit"}) EXPECT_TRUE(r.body[key].is_number_integer()) << key;
    for (const char* key : {"adpWatchCountLimit", "adpList", "adpList2", "adpList3", "adpList4"})
        EXPECT_TRUE(r.body[key].is_array() && !r.body[key].empty()) << key;
    EXPECT_TRUE(r.body["advTriggerRate"].is_number());
    EXPECT_EQ(r.body["watchBan"], false);
    EXPECT_EQ(r.body["watchCountLimit"], 50);
    EXPECT_EQ(r.body["adpList"], json::array({"IronSource", "Mintergral"}));
    // Only with a session.
    EXPECT_EQ(Post("/getlimitedcond.php", SessionBody("dev-ads", "stale")).body["status"], -4);
}

TEST_F(AdEndpointsTest, SwitchesDropAFieldBanWatchingAndCloseForMaintenance) {
    ASSERT_EQ(Admin("adRulesDrop", {{"field", "adpList3"}}).status, 200);
    HttpReply r = Post("/getlimitedcond.php", SessionBody("dev-ads", sid));
    EXPECT_FALSE(r.body.contains("adpList3"));
    EXPECT_TRUE(r.body.contains("adpList4"));

    ASSERT_EQ(Admin("watchBan", {{"on", true}}).status, 200);
    r = Post("/getlimitedcond.php", SessionBody("dev-ads", sid));
    EXPECT_EQ(r.body["watchBan"], true);
    json watched = Watch();
    EXPECT_EQ(watched["action"], 3);
    EXPECT_TRUE(watched["tip"].is_string());

    ASSERT_EQ(Admin("maintenance", {{"on", true}, {"isWhite", false}}).status, 200);
    for (const char* path : {"/getlimitedcond.php", "/watchvideo.php"}) {
        // The body lacks the report fields, yet /watchvideo.php answers -6 and not 400, so
        // maintenance is decided before the report's shape.
        r = Post(path, SessionBody("dev-ads", sid));
        EXPECT_EQ(r.body["status"], -6) << path;
    }
}

TEST_F(AdEndpointsTest, TheDailyCountIsPerDeviceAndRestartsOnTheNextDay) {
    // The limit of 50 is inclusive: report 50 still gets action 0, and the next one gets action 2.
    for (int i = 1; i <= 50; ++i) {
        json r = Watch();
        ASSERT_EQ(r["action"], 0) << i;
        ASSERT_EQ(r["count"], i);
    }
    json over = Watch();
    EXPECT_EQ(over["action"], 2);
    EXPECT_TRUE(over["tip"].is_string());
    // Another device has its own count.
    std::string other = Login("dev-other")["sid"];
    // Watch is tied to "dev-ads", so the other device's report is put together here.
    json body = SessionBody("dev-other", other);
    body["videoSrc"] = "";
    body["isClick"] = true;
    body["adpId"] = "Mintergral";
    EXPECT_EQ(Post("/watchvideo.php", body).body["count"], 1);
    // The session from the day before still holds; only the count starts again.
    now += std::chrono::hours(24);
    EXPECT_EQ(Watch()["count"], 1);
}

TEST_F(AdEndpointsTest, AReportOfTheWrongShapeIsRefusedAndNotCounted) {
    // In turn: isClick as text, videoSrc as a number, and no adpId.
    const json bad[] = {
        {{"videoSrc", "x"}, {"isClick", "false"}, {"adpId", "IronSource"}},
        {{"videoSrc", 3}, {"isClick", false}, {"adpId", "IronSource"}},
        {{"videoSrc", "x"}, {"isClick", false}},
    };
    for (const json& fields : bad) {
        json body = SessionBody("dev-ads", sid);
        body.update(fields);
        HttpReply r = Post("/watchvideo.php", body);
        EXPECT_EQ(r.status, 400) << fields.dump();
    }
    EXPECT_EQ(Watch()["count"], 1);
    // Without a valid session: asked to log in again.
    json body = SessionBody("dev-ads", "not-the-sid");
    // This body has no report fields either, so -4 instead of 400 shows that the session is
    // checked before the shape.
    EXPECT_EQ(Post("/watchvideo.php", body).body["status"], -4);
}

}  // namespace
}  // namespace rstest
