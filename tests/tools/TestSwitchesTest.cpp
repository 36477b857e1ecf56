/*
 * Checks over HTTP how the reward server answers while its test switches are set. A test sets a
 * switch directly through server_->Switches() or over the wire through Admin, then sends game
 * requests and compares the HTTP status, the JSON body and, in places, the stored device. Counted
 * switches are used up by the requests that follow, so the order of the requests is part of the
 * check. Maintenance stays until it is set back.
 */
#include <chrono>
#include <functional>
#include <future>

#include "tests/tools/RewardServerTestSupport.h"

namespace rstest {
namespace {

using rewardserver::TestSwitches;
using SwitchTest = RewardServerFixture;

TEST_F(SwitchTest, FailNextRequestsThenServe) {
    // The count is shared by all paths: the login takes the first 500, the time page the second,
    // and the third request is served.
    server_->Switches().FailNext(2);
    EXPECT_EQ(Post("/login.php", LoginBody("dev-1")).status, 500);
    EXPECT_EQ(Get("/gettime.php").status, 500);
    EXPECT_EQ(Post("/login.php", LoginBody("dev-1")).Result(), "success");
    // A failed request changed nothing: the login above was the device's first.
    EXPECT_EQ(server_->Store()->FindByDevice("dev-1")->loginCount, 1);
}

TEST_F(SwitchTest, GarbageRepliesAreNoJson) {
    server_->Switches().FailNext(1);
    // With both counters set, failures go first and use up no garbage reply: one 500, then two
    // unreadable bodies, then a normal answer as the fourth reply.
    server_->Switches().GarbageNext(2);
    EXPECT_EQ(Post("/login.php", LoginBody("dev-1")).status, 500);
    for (int i = 0; i < 2; ++i) {
        HttpReply r = Post("/usercenter/getserverlist.php", {{"appId", "a"}, {"deviceId", "dev-1"}});
        EXPECT_EQ(r.status, 200);
        EXPECT_TRUE(r.body.is_discarded()) << r.text;
        EXPECT_FALSE(r.text.empty());
    }
    EXPECT_EQ(Post("/usercenter/getserverlist.php", {{"appId", "a"}}).Result(), "success");
}

TEST_F(SwitchTest, MaintenanceWithAndWithoutWhiteList) {
    // The session is opened before maintenance starts, because a login is refused during it. The
    // same sid then shows the heartbeat refused without the white flag and accepted with it.
    std::string sid = Login("dev-1")["sid"];
    json listBody = {{"appId", "a"}, {"deviceId", "dev-1"}};

    server_->Switches().SetMaintenance(true, false);
    HttpReply list = Post("/usercenter/getserverlist.php", listBody);
    EXPECT_EQ(list.body["serverList"][0]["status"], 2);
    EXPECT_FALSE(list.body["isWhite"].get<bool>());
    // The version query and the time page stay; the rest is refused with -6.
    EXPECT_EQ(Post("//queryversionupdate.php", {{"appId", "a"}, {"version", "1.0"}}).Result(), "success");
    EXPECT_EQ(Get("/gettime.php").status, 200);
    // The first entry spells out its pair type so that the braces after it can be converted to it;
    // nested braces alone give the compiler nothing to deduce.
    for (const auto& [path, body] : {std::pair<const char*, json>{"/login.php", LoginBody("dev-1")},
                                     {"/heartbeat.php", SessionBody("dev-1", sid)},
                                     {"/queryredeemban.php", {{"appId", "a"}, {"version", "1.0"}}}}) {
        SCOPED_TRACE(path);
        HttpReply r = Post(path, body);
        EXPECT_EQ(r.Result(), "error");
        EXPECT_EQ(r.body["status"], -6);
    }

    server_->Switches().SetMaintenance(true, true);
    list = Post("/usercenter/getserverlist.php", listBody);
    EXPECT_EQ(list.body["serverList"][0]["status"], 2);
    EXPECT_TRUE(list.body["isWhite"].get<bool>());
    EXPECT_EQ(Post("/heartbeat.php", SessionBody("dev-1", sid)).Result(), "success");
    EXPECT_EQ(Post("/login.php", LoginBody("dev-1")).Result(), "success");

    server_->Switches().SetMaintenance(false, false);
    EXPECT_EQ(Post("/usercenter/getserverlist.php", listBody).body["serverList"][0]["status"], 1);
}

TEST_F(SwitchTest, LoginErrorsWithTheirStatus) {
    // Empty messages must still be sent: a reply without retMsg would read as null, which does not
    // equal an empty string.
    const std::pair<int, const char*> cases[] = {{-4, ""}, {-5, "Your account is under review."}, {-6, ""}};
    for (auto [status, retMsg] : cases) {
        SCOPED_TRACE(status);
        server_->Switches().SetLoginError(status, retMsg);
        HttpReply r = Post("/login.php", LoginBody("dev-1"));
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.Result(), "error");
        EXPECT_EQ(r.body["status"], status);
        EXPECT_EQ(r.body["retMsg"], retMsg);
    }
    server_->Switches().ClearLoginError();
    json ok = Login("dev-1");
    // The refused logins created no session and did not count.
    EXPECT_TRUE(ok["firstLogin"].get<bool>());
}

TEST_F(SwitchTest, DelayedReplyOutlastsAShortClientTimeout) {
    server_->Switches().SetDelay(1.0);
    // The second argument is in microseconds, so the client gives up after 150 ms while the reply
    // is held for a full second. Status 0 means that no reply arrived.
    client_->set_read_timeout(0, 150'000);
    HttpReply late = Get("/gettime.php");
    EXPECT_EQ(late.status, 0) << "the reply should come after the client gave up";

    server_->Switches().SetDelay(0);
    client_->set_read_timeout(5, 0);
    EXPECT_EQ(Get("/gettime.php").status, 200);
}

TEST_F(SwitchTest, StopWakesADelayedReply) {
    server_->Switches().SetDelay(30);
    // The async policy forces a thread of its own; a deferred call would not send anything until
    // someone waited for its result.
    auto pending = std::async(std::launch::async, [this] { return Get("/gettime.php"); });
    // Let the request reach the server, where it is held for 30 s (bounded, short wait).
    EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    auto started = std::chrono::steady_clock::now();
    server_->Stop();
    // Ten seconds is well below the 30 s delay, so passing means that Stop cut the wait short and
    // did not sit it out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(pending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST_F(SwitchTest, TestEndpointsNeedTheToken) {
    EXPECT_EQ(Admin("failNext", {{"count", 1}}, "").status, 403);
    EXPECT_EQ(Admin("failNext", {{"count", 1}}, "wrong-token").status, 403);
    // The right token with one character added catches a comparison that looks only at the
    // beginning.
    EXPECT_EQ(Admin("failNext", {{"count", 1}}, std::string(kToken) + "x").status, 403);
    EXPECT_EQ(Post("/login.php", LoginBody("dev-1")).Result(), "success") << "a refused switch is not set";

    // Without a token in the settings the test endpoints do not exist.
    auto settings = TestSettings();
    // An empty token in the request would equal this empty setting, so the 404 shows that the two
    // are not simply compared.
    settings.adminToken.clear();
    StartServer(settings);
    EXPECT_EQ(Admin("failNext", {{"count", 1}}, "").status, 404);
    EXPECT_EQ(Post("/login.php", LoginBody("dev-1")).Result(), "success");
}

TEST_F(SwitchTest, TestEndpointsSetEverySwitch) {
    TestSwitches& s = server_->Switches();
    struct Case {
        const char* name;
        json args;
        std::function<bool()> holds;
    };
    // The rows run in order on one server and build on each other: status 0 clears the login error
    // of the row before, and reset finds the delay, maintenance and ban still set.
    const Case cases[] = {
        {"delay", {{"seconds", 0.25}}, [&] { return s.Delay() == 0.25; }},
        {"maintenance", {{"on", true}, {"isWhite", true}}, [&] { return s.Maintenance() && s.IsWhite(); }},
        {"ban", {{"on", true}}, [&] { return s.Ban(); }},
        {"loginError",
         {{"status", -5}, {"retMsg", "paused"}},
         [&] {
             return s.GetLoginError() && s.GetLoginError()->status == -5 &&
                    s.GetLoginError()->retMsg == "paused";
         }},
        {"loginError", {{"status", 0}}, [&] { return !s.GetLoginError(); }},
        {"reset", json::object(), [&] { return !s.Maintenance() && !s.Ban() && s.Delay() == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpReply r = Admin(c.name, c.args);
        EXPECT_EQ(r.status, 200) << r.text;
        EXPECT_EQ(r.Result(), "success");
        EXPECT_TRUE(c.holds());
    }

    // Counted switches apply to the game's requests, never to the test endpoints themselves.
    EXPECT_EQ(Admin("failNext", {{"count", 1}}).status, 200);
    EXPECT_EQ(Admin("garbageNext", {{"count", 1}}).status, 200);
    EXPECT_EQ(Post("/login.php", LoginBody("dev-1")).status, 500);
    EXPECT_TRUE(Post("/login.php", LoginBody("dev-1")).body.is_discarded());
    EXPECT_EQ(Post("/login.php", LoginBody("dev-1")).Result(), "success");
}

TEST_F(SwitchTest, TestEndpointsRejectBadArguments) {
    // Each row has one fault, and types are strict: the number 1 does not pass for true in the ban
    // switch.
    const std::pair<const char*, json> cases[] = {
        {"nosuchswitch", json::object()},
        {"failNext", {{"count", "two"}}},
        {"ban", {{"on", 1}}},
        {"maintenance", json::array()},
        {"loginError", {{"status", -5}, {"retMsg", 7}}},
    };
    for (const auto& [name, args] : cases) {
        SCOPED_TRACE(name);
        HttpReply r = Admin(name, args);
        EXPECT_EQ(r.status, 400);
        EXPECT_EQ(r.Result(), "error");
    }
    // Admin takes a json value and so cannot send broken text; this request is built by hand, with
    // the valid token, so that the 400 is about the body.
    HttpReply notJson = Read(client_->Post("/__test/ban", httplib::Headers{{"X-Test-Token", kToken}}, "{oops",
                                           "application/json"));
    EXPECT_EQ(notJson.status, 400);
    EXPECT_FALSE(server_->Switches().Ban());
}

}  // namespace
}  // namespace rstest
