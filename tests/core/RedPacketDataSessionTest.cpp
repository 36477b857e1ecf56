/*
 * Drives the reward client through whole sessions: the start-up chain from the server list over
 * the ban query to the login, the retries and the offline state, the heartbeat, the server clock
 * and the rules for addresses. Many tests script the endpoints of a local server first, start the
 * client with StartClient() or LoggedIn(), let test time pass with Advance(), and then count
 * requests and log lines. The replies have to be scripted before the client starts, because the
 * chain runs by itself from then on. The failure counter is shared by the requests of the chain,
 * so a readable reply to one of them gives the next its full number of quick retries.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "RewardSessionFixture.h"
#include "activities/ScratchCardData.h"
#include "core/ReplyMap.h"
#include "monetization/WechatManager.h"
#include "sdk/AttributionSdk.h"

namespace {

using nlohmann::json;

// A server list with a single server. Status 1 is used for a running server and 2 for one under
// maintenance.
json ServerList(int status, bool isWhite, const std::string& prefix) {
    return {{"result", "success"},
            {"isWhite", isWhite},
            {"serverList", json::array({{{"status", status}, {"urlPrefix", prefix}}})}};
}

// A login reply with fixed values. Tests add or erase single fields to see what depends on them.
json LoginOk(const std::string& serverTime = "2024-03-07 10:00:00") {
    return {{"result", "success"}, {"serverTime", serverTime}, {"sid", "s-1"},        {"playerId", 7},
            {"score", 1200},       {"msgId", 3},               {"redeemCount", 2},    {"initScore", 0},
            {"firstLogin", true},  {"unionId", ""},            {"nickname", "Ann"},   {"headImgUrl", ""},
            {"wxshareUrl", ""},    {"promptUpdate", false}};
}

}  // namespace

// ---- the start-up chain ----

struct ChainCase {
    const char* name;
    // Replies; null: the local server's own answer.
    std::optional<json> serverList;
    std::optional<json> ban;
    std::optional<json> login;
    // These counts show where the chain stopped, since a stage that was not reached sends no
    // request.
    int banQueries;
    int logins;
    int versionQueries;
    bool isLogin;
    bool isBanLogin;
    bool maintenance;
    // Not the same as being logged in: after a login refused with -3 the entry stays open without
    // a session.
    bool entryOpen;
    const char* message;  // part of the message view's content, or null
};

class StartUpChain : public RewardSessionTest, public ::testing::WithParamInterface<ChainCase> {};

// Runs the whole chain once per case and checks how far it came, which flags it left and whether a
// message was shown.
TEST_P(StartUpChain, GoesAsFarAsTheRepliesAllow) {
    const ChainCase& c = GetParam();
    std::string prefix = server_->UrlPrefix();
    if (c.serverList) {
        json list = *c.serverList;
        // The port of the local server is known only at run time, so the table leaves the prefix
        // empty and it is filled in here. An error reply has no list, and indexing it without the
        // check would add one.
        if (list.contains("serverList")) list["serverList"][0]["urlPrefix"] = prefix;
        Answer("getserverlist.php", list);
    }
    if (c.ban) Answer("queryredeemban.php", *c.ban);
    if (c.login) Answer("login.php", *c.login);

    RedPacketData* client = LoggedIn();
    // Quick retries come 10 s apart, so 30 s would be enough to show one.
    Advance(30);  // no retry follows a readable reply

    EXPECT_EQ(Count("getserverlist.php"), 1);
    EXPECT_EQ(Count("queryredeemban.php"), c.banQueries);
    EXPECT_EQ(Count("login.php"), c.logins);
    EXPECT_EQ(Count("queryversionupdate.php"), c.versionQueries);
    EXPECT_EQ(client->IsLogin(), c.isLogin);
    EXPECT_EQ(client->GetIsBanLogin(), c.isBanLogin);
    EXPECT_EQ(client->WebMaintenanceStatus(), c.maintenance);
    EXPECT_EQ(client->GetRedPacketEntry(), c.entryOpen);
    // The heartbeat is scheduled exactly when the login succeeded.
    EXPECT_EQ(client->IsInvoking("HeartBeat"), c.isLogin);
    if (c.message)
        EXPECT_TRUE(AnyLineWith(std::string("ViewContoller.CreateView 9 content=") + c.message)) << c.name;
    else
        EXPECT_FALSE(AnyLineWith("ViewContoller.CreateView 9")) << c.name;
}

// Under maintenance the chain stops after the list, unless the reply marks the player as white.
// For the ban query the text "False" closes the login just as true does. A login status of -5 or
// -4 bans the login, also when it comes as text, -3 bans nothing, and -6 counts as maintenance
// with a message of its own. The version query is left out only when the list itself was an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpChain,
    ::testing::Values(
        ChainCase{"normal", std::nullopt, std::nullopt, std::nullopt, 1, 1, 1, true, false, false, true, nullptr},
        ChainCase{"maintenance", ServerList(2, false, ""), std::nullopt, std::nullopt, 0, 0, 1, false, true, true,
                  false, "The server is under maintenance. Please come back later."},
        ChainCase{"maintenanceWhite", ServerList(2, true, ""), std::nullopt, std::nullopt, 1, 1, 1, true, false,
                  false, true, nullptr},
        ChainCase{"listError", json{{"result", "error"}, {"status", -6}}, std::nullopt, std::nullopt, 0, 0, 0, false,
                  true, false, false, nullptr},
        ChainCase{"banTrue", std::nullopt, json{{"result", "success"}, {"isBan", true}}, std::nullopt, 1, 0, 1, false,
                  true, false, false, nullptr},
        ChainCase{"banAsText", std::nullopt, json{{"result", "success"}, {"isBan", "False"}}, std::nullopt, 1, 0, 1,
                  false, true, false, false, nullptr},
        ChainCase{"loginMinus5", std::nullopt, std::nullopt, json{{"result", "error"}, {"status", -5}}, 1, 1, 1,
                  false, true, false, false, nullptr},
        ChainCase{"loginMinus4", std::nullopt, std::nullopt, json{{"result", "error"}, {"status", "-4"}}, 1, 1, 1,
                  false, true, false, false, nullptr},
        ChainCase{"loginMinus3", std::nullopt, std::nullopt, json{{"result", "error"}, {"status", -3}}, 1, 1, 1,
                  false, false, false, true, nullptr},
        ChainCase{"loginMinus6", std::nullopt, std::nullopt, json{{"result", "error"}, {"status", -6}}, 1, 1, 1,
                  false, false, true, false,
                  "The server is under maintenance. Cash rewards are paused for now, please come back later."}),
    [](const ::testing::TestParamInfo<ChainCase>& c) { return std::string(c.param.name); });

TEST_F(RewardSessionTest, ChainBodiesCarryTheirOwnKeysAndTheLoginSendsTheMediaSource) {
    // A media source stored by an earlier run is sent as the login's channel, so the login need
    // not wait for new attribution data.
    engine::PlayerPrefs::SetString("AF_media_source", "partner_x");
    RedPacketData* client = StartClient();
    Settle();
    auto list = ReceivedOf("getserverlist.php");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].body.value("serviceId", ""), "scorecenter");
    EXPECT_EQ(list[0].body.value("channelId", ""), RedPacketData::TestChannelId);
    // The session id comes with the login reply, so neither the list request nor the login may
    // carry one. The event sent after the login has it.
    EXPECT_FALSE(list[0].body.contains("sid"));
    auto logins = ReceivedOf("login.php");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].body.value("channel", ""), "partner_x");
    EXPECT_FALSE(logins[0].body.contains("sid"));
    auto events = ReceivedOf("event.php");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].body["targetType"], 100);
    EXPECT_EQ(events[0].body["targetId"], 1000);
    EXPECT_EQ(events[0].body.value("sid", ""), client->sid);
    EXPECT_FALSE(client->sid.empty());
}

TEST_F(RewardSessionTest, LoginWaitsForAttributionDataDeliveredLater) {
    // The fake has no conversion data yet. The chain goes on to the ban query and then holds back
    // the login until the data is there.
    auto fake = std::make_shared<sdk::FakeAttributionSdk>();
    sdk::AttributionSdk::Install(fake);
    engine::GameObject::Create("AppsFlyerTrackerCallbacks")->AddComponent<AppsFlyerTrackerCallbacks>();
    RedPacketData* client = StartClient();
    Advance(20);
    EXPECT_EQ(Count("queryredeemban.php"), 1);
    EXPECT_EQ(Count("login.php"), 0);

    // Data that arrives late releases the login at once, with its media source as the channel.
    fake->SetConversionData(R"({"af_status":"Non-organic","media_source":"net_a","campaign":"c1"})");
    Settle();
    EXPECT_EQ(Count("login.php"), 1);
    ASSERT_EQ(ReceivedOf("login.php").size(), 1u);
    EXPECT_EQ(ReceivedOf("login.php")[0].body.value("channel", ""), "net_a");
    EXPECT_TRUE(client->IsLogin());
    // The installed SDK is global, so it is removed to keep later tests from using the fake.
    sdk::AttributionSdk::Install(nullptr);
}

// ---- the shared failure counter ----

TEST_F(RewardSessionTest, FiveUnreadableServerListsThenOfflineOnceAndRetriesWithBackoff) {
    // The reply arrives but is not JSON, which counts as a failure like a request that did not get
    // through.
    AnswerGarbage("getserverlist.php");
    StartClient();
    Settle();
    EXPECT_EQ(Count("getserverlist.php"), 1);
    // The first retry is due after 10 s: none at 9.9 s, and one at 10.1 s.
    Advance(9.9);
    EXPECT_EQ(Count("getserverlist.php"), 1);
    Advance(0.2);
    EXPECT_EQ(Count("getserverlist.php"), 2);
    Advance(35);  // t = 45: the four quick retries are spent
    // Sent at about 0, 10, 20, 30 and 40 s. The fifth failure in a row switches to the offline
    // state and its longer waits.
    EXPECT_EQ(Count("getserverlist.php"), 5);
    EXPECT_EQ(LinesWith("the reward layer is offline"), 1);
    // Then 30 s, 60 s, 120 s, 240 s and at most 300 s apart.
    const std::vector<std::pair<double, int>> steps = {{24.5, 5}, {1, 6},  {59, 6},   {1, 7},   {119, 7},
                                                       {1, 8},    {239, 8}, {1, 9},   {299, 9}, {1, 10},
                                                       {299, 10}, {1, 11}};
    // Each pair is the time to pass and the total sent by then. From 45.1 s, 24.5 s more end just
    // before the sixth try at 70 s, and 1 s more passes it. The following pairs step around 130,
    // 250, 490, 790 and 1090 s in the same way.
    for (const auto& [seconds, sends] : steps) {
        Advance(seconds);
        EXPECT_EQ(Count("getserverlist.php"), sends);
    }
    EXPECT_EQ(LinesWith("the reward layer is offline"), 1);
    // Unreadable replies are logged at every try, 11 lines for 11 requests, while the offline
    // state is announced once.
    EXPECT_EQ(LinesWith("AppsflyerMgr.TrackEvent 请求服务器列表失败1"), 11);
    EXPECT_EQ(LinesWith("Http Request None: the reply is not a JSON object"), 11);
    EXPECT_EQ(Count("queryredeemban.php"), 0);
}

TEST_F(RewardSessionTest, TransportFailuresCountLikeUnreadableReplies) {
    // The body is readable JSON, but the status 500 alone makes it a transport failure.
    Answer("getserverlist.php", {{"result", "error"}}, 500);
    StartClient();
    Advance(45);
    EXPECT_EQ(Count("getserverlist.php"), 5);
    // Counted by the offline state at a falling rate (the 1st, 2nd and 4th), not once a try.
    EXPECT_EQ(LinesWith("a reward-server request failed: HTTP status 500"), 3);
    // Five failures in a row are logged at the 1st, 2nd and 4th, so the last of the three lines
    // speaks of four.
    EXPECT_EQ(LinesWith("(4 times in a row)"), 1);
    // A transport failure must not also be reported as an unreadable reply, nor by the HTTP helper
    // itself.
    EXPECT_EQ(LinesWith("Http Request None"), 0);
    EXPECT_EQ(LinesWith("HttpHelper:"), 0);
    EXPECT_EQ(LinesWith("the reward layer is offline"), 1);
}

// The list and the ban query share one counter. Two failed lists followed by a good one must leave
// the ban query with all of its quick retries.
TEST_F(RewardSessionTest, AReadableReplyResetsTheSharedCounter) {
    int lists = 0;
    std::string prefix = server_->UrlPrefix();
    ScriptEndpoint("getserverlist.php", [&lists, prefix](rewardserver::EndpointCall&) {
        // Two unreadable replies, then a good one.
        if (++lists <= 2) return rewardserver::Reply{200, "down"};
        return rewardserver::Reply{200, ServerList(1, false, prefix)};
    });
    AnswerGarbage("queryredeemban.php");
    RedPacketData* client = LoggedIn();
    Advance(25);
    // The lists go out at 0, 10 and 20 s. The third is readable and sets the counter back to 0,
    // and the ban query's failure at 20 s makes it 1.
    EXPECT_EQ(Count("getserverlist.php"), 3);
    EXPECT_EQ(client->requestCount, 1);  // the first unreadable ban reply
    // At 65 s the ban query has been sent at 20, 30, 40, 50 and 60 s. Without the reset, its third
    // failure would already have been the fifth in a row and the next try would come 30 s later.
    Advance(40);
    // The ban query had its own four retries after the reset.
    EXPECT_EQ(Count("queryredeemban.php"), 5);
    EXPECT_EQ(Count("login.php"), 0);
}

// The login keeps the same schedule as the list: tries 10 s apart up to the fifth, then the longer
// waits. Only the login is repeated, not the chain before it.
TEST_F(RewardSessionTest, UnreadableLoginRepliesRetryTheLogin) {
    AnswerGarbage("login.php");
    LoggedIn();
    Advance(9.9);
    EXPECT_EQ(Count("login.php"), 1);
    Advance(0.2);
    EXPECT_EQ(Count("login.php"), 2);
    Advance(35);
    EXPECT_EQ(Count("login.php"), 5);
    Advance(30);  // offline: the next try 30 s later
    EXPECT_EQ(Count("login.php"), 6);
}

// A reward server that is down at start-up and comes up after the quick retries are spent
// is reached by the offline retries, and the login completes.
TEST_F(RewardSessionTest, AServerStartedAfterTheRetriesRanOutIsReachedAndTheLoginCompletes) {
    rewardserver::RewardServer::Options options;
    options.settings.encryptPassword = kPassword;
    rewardserver::RewardServer late(std::move(options));
    // A free loopback port nothing listens on yet: every request is refused.
    ASSERT_GT(late.Start(0), 0) << late.Error();
    // The port number is kept after the stop, because the server started later has to listen on
    // the very address the client is trying.
    const int port = late.Port();
    late.Stop();
    // Has to be set before the client starts, since the first list request goes out right away.
    engine::Settings::Set("reward.testServerListHost", "127.0.0.1:" + std::to_string(port));
    AttributionKnown();
    RedPacketData* client = StartClient();
    // Seven tries by then, at 0, 10, 20, 30, 40, 70 and 130 s, and the next is due at 250 s.
    Advance(135);  // five quick tries, then 30 s and 60 s later
    EXPECT_FALSE(client->IsLogin());
    EXPECT_EQ(LinesWith("a reward-server request failed: refused"), 3);  // the 1st, 2nd and 4th of 7
    EXPECT_EQ(LinesWith("Http Request None"), 0);
    EXPECT_EQ(LinesWith("the reward layer is offline"), 1);

    rewardserver::RewardServer::Options again;
    again.settings.encryptPassword = kPassword;
    rewardserver::RewardServer up(std::move(again));
    ASSERT_EQ(up.Start(port), port) << up.Error();
    // 135 + 200 = 335 s, well past the try at 250 s, so the rest of the chain has time to finish.
    Advance(200);  // the next try, 120 s after the last
    EXPECT_TRUE(client->IsLogin());
    EXPECT_EQ(LinesWith("the reward layer is back"), 1);
    EXPECT_EQ(LinesWith("the reward layer is offline"), 1);
    // The success clears the shared counter, so a later outage begins again with the quick
    // retries.
    EXPECT_EQ(client->requestCount, 0);
    up.Stop();
}

// The server goes away after the login while the features keep sending (56 requests in 6
// bursts over 170 s): the reward layer says once that it is offline, counts the failures at a
// falling rate, probes with a heartbeat on its backoff and says once that it is back. Nothing
// the player sees changes but the money requests, which are closed while offline.
TEST_F(RewardSessionTest, AServerLostAfterTheLoginIsOfflineOnceProbedOnTheBackoffAndBackOnce) {
    // The button is there so that the test can see whether the outage hides it.
    engine::GameObject* hub = engine::GameObject::Create("ButtonRedPacket");
    hub->AddComponent<ButtonRedPacket>();
    RedPacketData* client = LoggedIn();
    ASSERT_TRUE(client->IsLogin());
    ASSERT_TRUE(client->MoneyRequestsOpen());
    // The first heartbeat comes 1 s after the login and the next 360 s later. Passing the first
    // one here means that the heartbeats counted during the outage are probes.
    Advance(2);  // past the first heartbeat
    const int heartbeats = Count("heartbeat.php");
    // Marks the place in the log, so that the checks at the end look only at what the outage
    // added.
    const size_t before = Lines().size();
    std::vector<std::pair<engine::LogLevel, std::string>> logged;
    // Keeps the level along with the text, since the test cares whether a line is a warning, an
    // error or plain information. It refers to a local vector and is removed below.
    const int listener = engine::Log::AddListener(
        [&logged](engine::LogLevel level, const std::string& line) { logged.emplace_back(level, line); });

    Answer("heartbeat.php", {{"result", "error"}}, 500);
    Answer("getredeemrecord.php", {{"result", "error"}}, 500);
    int failed = 0;
    for (int burst = 0; burst < 6; ++burst) {
        // Two bursts of 10 and four of 9 make the 56 requests.
        for (int i = 0; i < (burst < 2 ? 10 : 9); ++i)
            client->HttpRequest(RedPacketData::GetRecordListUrl, client->BuildLoginJson(engine::Json()), nullptr,
                                [&failed](const ReplyMap& r) { failed += RedPacketData::IsTransportFailure(r); });
        Advance(34);
    }
    // Every request's own handler still hears of its failure.
    EXPECT_EQ(failed, 56);
    EXPECT_TRUE(client->IsRewardOffline());
    EXPECT_FALSE(client->MoneyRequestsOpen());
    // Probes 30 s and 90 s into the outage (the next at 210 s).
    EXPECT_EQ(Count("heartbeat.php") - heartbeats, 2);
    // Counts the captured lines of one level that contain the given text.
    auto linesOf = [&logged](engine::LogLevel level, const std::string& part) {
        int n = 0;
        for (const auto& [l, line] : logged) n += l == level && line.find(part) != std::string::npos;
        return n;
    };
    EXPECT_EQ(linesOf(engine::LogLevel::Warning, "the reward layer is offline"), 1);
    int errorLines = 0, warnings = 0;
    for (const auto& [level, line] : logged) {
        errorLines += level == engine::LogLevel::Error;
        warnings += level == engine::LogLevel::Warning;
    }
    // An outage is no error of the program: it leaves a single warning, and the counted failures
    // are logged as information.
    EXPECT_EQ(errorLines, 0);
    EXPECT_EQ(warnings, 1);
    // 58 failures: the 1st, 2nd, 4th, 8th, 16th and 32nd are logged.
    EXPECT_EQ(linesOf(engine::LogLevel::Info, "a reward-server request failed: HTTP status 500"), 6);
    // The 56 requests and the 2 failed probes. Probes count like any other request.
    EXPECT_EQ(client->requestFailures.failures(), 58);

    Advance(40);  // t = 244: the probe at 210 s has failed too
    EXPECT_EQ(Count("heartbeat.php") - heartbeats, 3);
    Answer("heartbeat.php", {{"result", "success"}});
    Advance(120);  // the regular heartbeat at 361 s comes through before the next probe
    EXPECT_EQ(Count("heartbeat.php") - heartbeats, 4);
    // Any reply that comes through ends the offline state, here the regular heartbeat and not a
    // probe. Money requests open again with it, and the failure count starts from 0.
    EXPECT_FALSE(client->IsRewardOffline());
    EXPECT_TRUE(client->MoneyRequestsOpen());
    EXPECT_EQ(linesOf(engine::LogLevel::Info, "the reward layer is back"), 1);
    EXPECT_EQ(client->requestFailures.failures(), 0);
    Advance(300);  // no probe once back (the probe was due at 452 s, the next heartbeat is at 721 s)
    EXPECT_EQ(Count("heartbeat.php") - heartbeats, 4);
    EXPECT_EQ(linesOf(engine::LogLevel::Warning, "the reward layer is offline"), 1);
    // Removed only after the last count, because linesOf() reads what the listener collected.
    engine::Log::RemoveListener(listener);

    // The player saw no message and no change of the hub.
    EXPECT_TRUE(hub->activeSelf());
    const std::vector<std::string> lines = Lines();
    // Only lines written since the start of the outage are searched. The login itself logs a
    // change of the button.
    for (size_t i = before; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find("ViewContoller.CreateView"), std::string::npos) << lines[i];
        EXPECT_EQ(lines[i].find("SetActiveButton"), std::string::npos) << lines[i];
    }
}

// ---- login and heartbeat ----

TEST_F(RewardSessionTest, LoginCancelsPendingInvocationsAndStartsTheHeartbeat) {
    AttributionKnown();
    RedPacketData* client = StartClient();
    bool pendingRan = false;
    // Set to run at 5 s, but the login finishes earlier and must cancel it. The test then runs far
    // beyond 5 s to show that it never came.
    client->Invoke("ReInitLogin", 5.0f, [&] { pendingRan = true; });
    Settle();
    ASSERT_TRUE(client->IsLogin());
    EXPECT_FALSE(client->IsInvoking("ReInitLogin"));
    EXPECT_TRUE(client->IsInvoking("HeartBeat"));
    // The first heartbeat is due 1 s after the login, so 0.98 s is just before it and 1.02 s just
    // after.
    Advance(0.98);
    EXPECT_EQ(Count("heartbeat.php"), 0);
    Advance(0.04);
    EXPECT_EQ(Count("heartbeat.php"), 1);
    // 1.02 + 359.9 = 360.92 s is just short of the second heartbeat at 361 s, and 0.2 s more
    // passes it.
    Advance(359.9);
    EXPECT_EQ(Count("heartbeat.php"), 1);
    Advance(0.2);
    EXPECT_EQ(Count("heartbeat.php"), 2);
    EXPECT_FALSE(pendingRan);
    EXPECT_EQ(LinesWith("SetActiveButton flag = True"), 1);
    EXPECT_EQ(Count("getsigndata.php"), 1);
    EXPECT_EQ(LinesWith("AppsflyerMgr.TrackEvent 请求登录红包成功 = 1"), 1);
}

TEST_F(RewardSessionTest, LoginReplyFillsTheSession) {
    // The reply is built by a lambda that is called on the spot, which adds three fields to the
    // usual login reply.
    Answer("login.php", [] {
        json reply = LoginOk();
        reply["ticket"] = 4;
        reply["openId"] = "o-9";
        reply["wxshareUrl"] = "https://share.example/x";
        return reply;
    }());
    RedPacketData* client = LoggedIn();
    ASSERT_TRUE(client->IsLogin());
    EXPECT_EQ(client->sid, "s-1");
    EXPECT_EQ(client->GetPalyerId(), 7);
    EXPECT_EQ(client->score, 1200);
    // The reply's "msgId" becomes the stored id that later balances are compared with.
    EXPECT_EQ(client->ScoreSessionIndex, 3);
    EXPECT_EQ(client->playerExchangeTimes, 2);
    EXPECT_TRUE(client->IsFirstLogin());
    EXPECT_EQ(client->_intPlayerTicket, 4);
    EXPECT_EQ(client->serverTime, "2024-03-07 10:00:00");
    // The user's outside identity goes to static members of WechatManager, not to the client.
    EXPECT_EQ(WechatManager::openid, "o-9");
    EXPECT_EQ(WechatManager::userName, "Ann");
    EXPECT_EQ(WechatManager::openPublicUrlString, "https://share.example/x");
}

TEST_F(RewardSessionTest, ALoginReplyWithoutARequiredValueEndsThereWithOneLine) {
    json reply = LoginOk();
    // The values are read in a fixed order, and this one lies between "sid" and "score". The
    // session id is therefore taken while the score keeps its 0.
    reply.erase("playerId");
    Answer("login.php", reply);
    RedPacketData* client = LoggedIn();
    // What came before the missing value was taken; nothing after it.
    EXPECT_TRUE(client->IsLogin());
    EXPECT_EQ(client->sid, "s-1");
    EXPECT_EQ(client->score, 0);
    // The heartbeat is set up only after all values were read, so this session counts as logged in
    // but sends none.
    EXPECT_FALSE(client->IsInvoking("HeartBeat"));
    EXPECT_EQ(LinesWith("reply value \"playerId\" is missing"), 1);
}

TEST_F(RewardSessionTest, ASecondLoginRestartsTheHeartbeatScheduleAndKeepsOneClock) {
    RedPacketData* client = LoggedIn();
    ASSERT_TRUE(client->IsLogin());
    Advance(100);
    EXPECT_EQ(Count("heartbeat.php"), 1);
    // Only the next heartbeat gets this answer. Status -4 makes the client log in again, and the
    // heartbeat after that succeeds.
    AnswerOnce("heartbeat.php", {{"result", "error"}, {"status", "-4"}});
    LoginWith({{"serverTime", "2024-03-07 12:00:00"}});
    // 100 + 261.02 = 361.02 s, just past the second heartbeat.
    Advance(261.02);  // the heartbeat at 361 s answers -4: exactly one new login
    EXPECT_EQ(Count("heartbeat.php"), 2);
    EXPECT_EQ(Count("login.php"), 2);
    // The server time is counted in seconds since midnight, so 12:00:00 is 43200. The clock is
    // already running at this login and takes no extra first step.
    EXPECT_EQ(client->GetServerTime(), 12 * 3600);
    // The old schedule is gone: the next heartbeat comes 1 s after the new login, not at 721 s.
    Advance(0.96);
    // The new login came at about 361 s, so its first heartbeat is due at about 362 s. This check
    // stands at 361.98 s and the next one at 362.02 s.
    EXPECT_EQ(Count("heartbeat.php"), 2);
    Advance(0.04);
    EXPECT_EQ(Count("heartbeat.php"), 3);
    // One clock routine: one second per second.
    EXPECT_EQ(client->GetServerTime(), 12 * 3600 + 1);
    // Were a second clock routine started by the new login, the time would move on by about 20 s
    // here instead of 10.
    Advance(10);
    EXPECT_EQ(client->GetServerTime(), 12 * 3600 + 11);
    EXPECT_EQ(Count("login.php"), 2);
}

TEST_F(RewardSessionTest, HeartbeatFlagsAskForNoticesAndTasks) {
    // The list is static and may hold entries of an earlier test.
    ScratchCardData::hourseList.clear();
    RedPacketData* client = LoggedIn();
    const int msgIdOfTheLogin = client->ScoreSessionIndex;
    // The flags may come as text or as booleans. "True" and true each cause one request of their
    // own.
    Answer("heartbeat.php", {{"result", "success"},
                             {"requestClaimCommissionPrize", "False"},
                             {"requestGetNoticeList", "True"},
                             {"requestUpdateEvent", true}});
    Answer("getnoticelist.php",
           {{"result", "success"},
            {"marqueeSpeed", "1.5"},
            {"marqueeInterval", 60},
            {"msgId", 9},
            {"noticeList", json::array({{{"title", "获得刮卡"}, {"content", "Bo got a card"}},
                                        {{"title", "news"}, {"content", "Update soon"}},
                                        {{"title", "news"}, {"content", "Have fun"}}})}});
    Advance(1.1);
    EXPECT_EQ(Count("getnoticelist.php"), 1);
    EXPECT_EQ(Count("updateevent.php"), 1);
    // The notices are sorted by title: the one about a card goes to the scratch card list, and the
    // others stay here in the order of the reply.
    EXPECT_EQ(client->noticeList, (std::vector<std::string>{"Update soon", "Have fun"}));
    EXPECT_EQ(ScratchCardData::hourseList, (std::vector<std::string>{"Bo got a card"}));
    // The speed comes as the text "1.5" and is still read as a number.
    EXPECT_FLOAT_EQ(client->marqueeSpeed, 1.5f);
    EXPECT_EQ(client->marqueeInterval, 60);
    // The notices carry no balance: their "msgId" is not taken.
    EXPECT_EQ(client->ScoreSessionIndex, msgIdOfTheLogin);
}

// The three senders are called directly, past the schedule, so each of them has to respect the ban
// by itself.
TEST_F(RewardSessionTest, NothingIsSentWhileTheLoginIsBanned) {
    Answer("login.php", {{"result", "error"}, {"status", -5}});
    RedPacketData* client = LoggedIn();
    ASSERT_TRUE(client->GetIsBanLogin());
    client->SendHeartBbeatRequest();
    client->SendGetdAnnouncement();
    client->SendPlayerEventRequest(100, 2001, 0, 1);
    Settle();
    EXPECT_EQ(Count("heartbeat.php"), 0);
    EXPECT_EQ(Count("getnoticelist.php"), 0);
    EXPECT_EQ(Count("event.php"), 0);
}

TEST_F(RewardSessionTest, VersionOfferOpensTheUpdateView) {
    // The reply offers an update, and its text and download address are handed on to the view that
    // is opened.
    Answer("queryversionupdate.php",
           {{"result", "success"}, {"isUpdate", true}, {"downloadUrl", "https://store.example/app"}, {"content", "New"}});
    LoggedIn();
    EXPECT_TRUE(AnyLineWith("ViewContoller.CreateView 21 content=New url=https://store.example/app"));
}

// ---- the server clock ----

TEST_F(RewardSessionTest, ServerClockWrapsAtMidnight) {
    // One second before midnight: the immediate first step would make 86400, which wraps to 0.
    LoginWith({{"serverTime", "2024-03-07 23:59:59"}});
    RedPacketData* client = LoggedIn();
    // The clock's first step runs at once.
    EXPECT_EQ(client->GetServerTime(), 0);
    Advance(1);
    EXPECT_EQ(client->GetServerTime(), 1);
}

TEST_F(RewardSessionTest, ServerClockStopsForGoodOnceTheFeaturesClose) {
    LoginWith({{"serverTime", "2024-03-07 08:00:00"}});
    RedPacketData* client = LoggedIn();
    Advance(5);
    // The immediate first step and five more seconds make six seconds after 08:00:00.
    EXPECT_EQ(client->GetServerTime(), 8 * 3600 + 6);
    // Closes the features while the clock runs.
    client->SystemMaintenance();
    Advance(5);
    const int stopped = client->GetServerTime();
    // The clock routine may take one more step before it sees that the features are closed, so up
    // to 7 s after 08:00:00 is accepted.
    EXPECT_LE(stopped, 8 * 3600 + 7);
    Advance(5);
    EXPECT_EQ(client->GetServerTime(), stopped);
    // A later login sets the value, which no longer moves.
    LoginWith({{"serverTime", "2024-03-07 09:00:00"}});
    // The login still sets the time, but the ended clock routine is not started again, so the
    // value stands at 09:00:00 from here on.
    client->InitLogin(false);
    Settle();
    EXPECT_EQ(client->GetServerTime(), 9 * 3600);
    Advance(5);
    EXPECT_EQ(client->GetServerTime(), 9 * 3600);
}

TEST_F(RewardSessionTest, AnUnreadableServerTimeLeavesTheClockAndTheLoginGoesOn) {
    LoginWith({{"serverTime", "soon"}});
    RedPacketData* client = LoggedIn();
    // A server time that cannot be read costs only the clock. The rest of the reply is still used
    // and the heartbeat is scheduled.
    EXPECT_TRUE(client->IsInvoking("HeartBeat"));
    EXPECT_FALSE(client->_bIsServerUpdate);
    EXPECT_TRUE(AnyLineWith("the server time is not a date and time"));
}

// ---- security ----

TEST_F(RewardSessionTest, AServerListPrefixOnAnUntrustedPlainHostIsRefused) {
    Answer("getserverlist.php", ServerList(1, false, "http://203.0.113.5/"));
    RedPacketData* client = LoggedIn();
    // The refused prefix is not stored, and without a prefix there is no address for the ban and
    // version queries, so the chain ends here.
    EXPECT_EQ(client->_urlPrefix, "");
    EXPECT_EQ(Count("queryredeemban.php"), 0);
    EXPECT_EQ(Count("queryversionupdate.php"), 0);
    EXPECT_TRUE(AnyLineWith("URL prefix is refused"));
}

TEST_F(RewardSessionTest, SessionSecretsNeverReachTheLogEvenWithTheTrafficLogOn) {
    // The traffic log prints requests and replies, which makes it the hardest case for keeping the
    // session's secrets out of the log.
    engine::Settings::Set("reward.isPrintLog", true);
    LoginWith({{"unionId", "SECRET-UNION"}, {"openId", "SECRET-OPEN"}});
    RedPacketData* client = LoggedIn();
    ASSERT_TRUE(client->IsLogin());
    // The search below needs a real id: an empty text would be found in every line.
    ASSERT_GE(client->sid.size(), 16u);
    Advance(2);  // a heartbeat too
    // Makes sure that the traffic was really logged, so that the search below does not pass just
    // because nothing was written.
    EXPECT_TRUE(AnyLineWith("请求登录红包返回"));
    EXPECT_TRUE(AnyLineWith("jsonString:"));
    for (const std::string& line : Lines()) {
        EXPECT_EQ(line.find(client->sid), std::string::npos) << line;
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
    }
}

TEST_F(RewardSessionTest, ServerListAddressFollowsTheTestHostSetting) {
    const std::string port = std::to_string(server_->Port());
    // False selects the test host and true the official one. A listed test host gets plain HTTP,
    // other hosts get HTTPS.
    EXPECT_EQ(RedPacketData::BuildServerListUrl(false), "http://127.0.0.1:" + port + "/usercenter/getserverlist.php");
    // Loopback is a test host only when the settings say so.
    engine::Settings::Set("reward.testHosts", json::array());
    EXPECT_EQ(RedPacketData::BuildServerListUrl(false), "https://127.0.0.1:" + port + "/usercenter/getserverlist.php");
    engine::Settings::Set("reward.officialServerListHost", "rewards.example.com");
    EXPECT_EQ(RedPacketData::BuildServerListUrl(true), "https://rewards.example.com/usercenter/getserverlist.php");
    engine::Settings::Set("reward.officialServerListHost", "http://rewards.example.com");
    // The setting takes a bare host name. One with a scheme in front is refused, and the result is
    // no address at all.
    EXPECT_EQ(RedPacketData::BuildServerListUrl(true), "");
    engine::Settings::Set("reward.officialServerListHost", "");
    EXPECT_EQ(RedPacketData::BuildServerListUrl(true), "");
}

using RedPacketDataUrlPrefix = StoreTest;

// Needs no server, as the check works on the text alone. The scheme is compared without regard to
// case, and a port, a path and a bracketed loopback address are accepted. Text before an "@" is
// user information and not the host, so a loopback address placed there does not help.
TEST_F(RedPacketDataUrlPrefix, OnlyHttpsOrPlainHttpOnLoopbackAndTestHosts) {
    // Only one name is listed, yet the loopback prefixes below pass as well: for this check they
    // need no entry in the list, unlike in BuildServerListUrl().
    engine::Settings::Set("reward.testHosts", nlohmann::ordered_json::array({"dev.box"}));
    struct Case {
        const char* prefix;
        bool allowed;
    } cases[] = {
        {"https://rewards.example.com/", true},
        {"HTTPS://rewards.example.com", true},
        {"http://127.0.0.1:18780/", true},
        {"http://localhost/api/", true},
        {"http://[::1]:80/", true},
        {"http://dev.box:8080/", true},
        {"http://rewards.example.com/", false},
        {"http://127.0.0.1@evil.example/", false},
        {"ftp://127.0.0.1/", false},
        {"127.0.0.1/", false},
        {"", false},
        {"https:///nohost", false},
    };
    for (const Case& c : cases) EXPECT_EQ(RedPacketData::IsAllowedUrlPrefix(c.prefix), c.allowed) << c.prefix;
    // Drops the test host set above, because the settings are shared with the tests that follow.
    engine::Settings::Load();
}
