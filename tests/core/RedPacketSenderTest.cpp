// Every gated sender of the reward layer against the local server: the gate, the body, the
// shared recovery and a reply that lacks what its handler reads. A new sender adds its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "RewardSessionFixture.h"
#include "tools/reward-server/Endpoints.h"

namespace {

using nlohmann::json;

// One table row is run through all six TEST_P bodies of RewardSenders, so its values have to hold
// for the gate, the body, the recovery and the dropped value alike.
struct SenderCase {
    const char* name;
    const char* endpoint;
    // Has to bear repeated calls on one client: the gate test calls it three times, and the
    // maintenance test calls it twice with no frame in between.
    std::function<void(RedPacketData&)> send;
    // The body's own keys after "appId", "deviceId", "sid".
    std::vector<std::string> ownKeys;
    // A success reply, and a value of it the handler reads without testing for it ("" none).
    json success;
    // Has to be a key of `success`, as the test drops it from that very reply. A row with "" here
    // is skipped by that test.
    const char* required;
    // The start of the error line, up to ": reply value". For the heartbeat row the whole line
    // reads: RedPacketData heartbeat: reply value "requestGetNoticeList" is missing.
    const char* handler;
    // The shared recovery runs on "error" (PhoneHttpRequest's senders recover nothing).
    bool recovers;
    // A second send waits for the first one's reply (the withdrawal).
    bool oneAtATime = false;
};

// Searched for directly behind "content=", so the window's text has to begin with exactly these
// words.
const char* const kMaintenanceText =
    "The server is under maintenance. Cash rewards are paused for now, please come back later.";

}  // namespace

// The server is one for the whole suite, while the client, the recorded requests and the log lines
// start afresh for each test. What a test switches on the server therefore has to be undone in
// TearDown.
class RewardSenders : public RewardSessionTest, public ::testing::WithParamInterface<SenderCase> {
protected:
    void TearDown() override {
        // A field drop set by one test would otherwise still strip the replies of the next one,
        // since the server outlives the test.
        server_->Switches().Reset();
        RewardSessionTest::TearDown();
    }
    // Sends once and waits for the reply.
    void Send(RedPacketData& client) {
        // The request only leaves here. Settle then runs frames until the reply is handled, so
        // counts and log lines read after Send are final.
        GetParam().send(client);
        Settle();
    }
};

// Each flag is tried alone, with the other one false, so either must stop the request by itself.
// The last send, with both flags down, shows that the flags held the first two back and not a
// sender that is silent anyway.
TEST_P(RewardSenders, SendNothingWhileTheLoginIsBannedOrTheServerInMaintenance) {
    const SenderCase& c = GetParam();
    RedPacketData* client = LoggedIn();
    ASSERT_TRUE(client->IsLogin());
    // The login may already have called this endpoint, as it does with event.php, so the test
    // compares with the count from here on.
    const int before = Count(c.endpoint);
    client->isBanLogin = true;
    Send(*client);
    client->isBanLogin = false;
    client->_bIsWebStatus = true;
    Send(*client);
    EXPECT_EQ(Count(c.endpoint), before);
    client->_bIsWebStatus = false;
    Send(*client);
    EXPECT_EQ(Count(c.endpoint), before + 1);
}

TEST_P(RewardSenders, SendTheSessionKeysThenTheirOwn) {
    const SenderCase& c = GetParam();
    RedPacketData* client = LoggedIn();
    Send(*client);
    std::vector<Received> got = ReceivedOf(c.endpoint);
    // Stops the test before back() is called on an empty list.
    ASSERT_FALSE(got.empty());
    const json& body = got.back().body;
    EXPECT_EQ(body.value("appId", ""), client->AppID);
    EXPECT_EQ(body.value("deviceId", ""), client->deviceID);
    EXPECT_EQ(body.value("sid", ""), client->sid);
    std::vector<std::string> keys, wanted = {"appId", "deviceId", "sid"};
    // Both key lists are sorted before they are compared, so an extra or a missing key fails while
    // the order in the body does not matter. For levelPrizeClaim the sorted list is appId,
    // deviceId, prizeId, sid, type.
    for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
    wanted.insert(wanted.end(), c.ownKeys.begin(), c.ownKeys.end());
    std::sort(keys.begin(), keys.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(keys, wanted);
}

TEST_P(RewardSenders, AnExpiredSessionLogsInOnceAgain) {
    const SenderCase& c = GetParam();
    RedPacketData* client = LoggedIn();
    // Queued only after LoggedIn has settled. Requests that follow a login go to some of the same
    // endpoints and would use up the one-time reply.
    AnswerOnce(c.endpoint, {{"result", "error"}, {"status", -4}});
    Send(*client);
    // LoggedIn accounts for the first login. Status -4 adds exactly one more where the row
    // recovers, giving 2, and none where it does not.
    EXPECT_EQ(Count("login.php"), c.recovers ? 2 : 1);
}

// Both replies carry status -5 and differ only in "retMsg". A recovering sender must end with one
// window in total, which the second reply accounts for, so the empty text opened none.
TEST_P(RewardSenders, AnEmptyServerMessageShowsNothing) {
    const SenderCase& c = GetParam();
    RedPacketData* client = LoggedIn();
    AnswerOnce(c.endpoint, {{"result", "error"}, {"status", -5}, {"retMsg", ""}});
    Send(*client);
    AnswerOnce(c.endpoint, {{"result", "error"}, {"status", -5}, {"retMsg", "Slow down"}});
    Send(*client);
    EXPECT_EQ(LinesWith("ViewContoller.CreateView 9"), c.recovers ? 1 : 0);
    // Status -5 only shows a message. The session stays, so the count is still the one from
    // LoggedIn.
    EXPECT_EQ(Count("login.php"), 1);
}

// The second reply arrives when the first has already put the client in maintenance, and must not
// open the window again. Both requests have to be sent before any frame runs, because after the
// first reply the gate would stop the second send.
TEST_P(RewardSenders, TwoMaintenanceRepliesShowOneMessage) {
    const SenderCase& c = GetParam();
    RedPacketData* client = LoggedIn();
    const int before = Count(c.endpoint);
    AnswerOnce(c.endpoint, {{"result", "error"}, {"status", -6}});
    // For a row with oneAtATime the second request is never sent and this reply stays queued. The
    // next test's SetUp empties the queue.
    AnswerOnce(c.endpoint, {{"result", "error"}, {"status", -6}});
    // Both in flight before either reply is read.
    c.send(*client);
    c.send(*client);
    Settle();
    // The withdrawal refuses the second send while the first is open, so it adds 1 where the other
    // rows add 2.
    EXPECT_EQ(Count(c.endpoint), before + (c.oneAtATime ? 1 : 2));
    EXPECT_EQ(LinesWith(std::string("ViewContoller.CreateView 9 content=") + kMaintenanceText), c.recovers ? 1 : 0);
    EXPECT_EQ(client->WebMaintenanceStatus(), c.recovers);
}

// The reply is a full success apart from one value, so the handler gets as far as reading it.
// Exactly one line is expected: the handler stops there and does not go on to report further
// values.
TEST_P(RewardSenders, AReplyWithoutARequiredValueEndsTheHandlerWithOneLine) {
    const SenderCase& c = GetParam();
    if (std::string(c.required).empty()) GTEST_SKIP() << "reads every value after testing for it";
    RedPacketData* client = LoggedIn();
    // Works on the server side, so `success` can stay complete in the table and the row needs no
    // second, broken reply.
    server_->Switches().SetDropField(c.endpoint, c.required);
    AnswerOnce(c.endpoint, c.success);
    Send(*client);
    EXPECT_EQ(LinesWith(std::string(c.handler) + ": reply value \"" + c.required + "\" is missing"), 1);
}

// The last argument turns `name` into the test's suffix, as in
// Table/RewardSenders.SendTheSessionKeysThenTheirOwn/heartbeat. GoogleTest wants these names
// unique and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Table, RewardSenders,
    ::testing::Values(
        SenderCase{"playerEvent", "event.php",
                   [](RedPacketData& d) { d.SendPlayerEventRequest(100, 2001, 0, 1); },
                   {"targetType", "targetId", "targetExtra", "finishCount"},
                   {{"result", "success"}, {"score", 10}, {"msgId", 99}},
                   "score",
                   "RedPacketData player event",
                   true},
        SenderCase{"taskList", "updateevent.php", [](RedPacketData& d) { d.SendGetTaskListRequest(); }, {},
                   {{"result", "success"}, {"score", 10}, {"msgId", 99}}, "msgId", "RedPacketData task list", true},
        SenderCase{"signData", "getsigndata.php", [](RedPacketData& d) { d.SendSignDataRequest(false); }, {},
                   {{"result", "success"}, {"signList", json::array()}}, "", "RedPacketData sign-in data", true},
        SenderCase{"levelPrizes", "getlevelprizedata.php", [](RedPacketData& d) { d.SendGetLevePrizeRequest(1); },
                   {"type"}, {{"result", "success"}}, "", "RedPacketData level prizes", true},
        // A claim answered without a balance (paid before) reads no "msgId"; one with it does.
        SenderCase{"levelPrizeClaim", "claimlevelprize.php", [](RedPacketData& d) { d.SendClaimLevelPrizeRequest(3, 0); },
                   {"prizeId", "type"},
                   {{"result", "success"}, {"prizeList", json::array()}, {"score", 10}, {"msgId", 99}},
                   "msgId", "RedPacketData level-prize claim", true},
        SenderCase{"redeemRecords", "getredeemrecord.php",
                   [](RedPacketData& d) { d.SendGetExchangeRecordListRequest(); }, {},
                   {{"result", "success"}, {"recordList", json::array()}}, "recordList",
                   "RedPacketData withdrawal records", true},
        SenderCase{"heartbeat", "heartbeat.php", [](RedPacketData& d) { d.SendHeartBbeatRequest(); }, {},
                   {{"result", "success"},
                    {"requestClaimCommissionPrize", false},
                    {"requestGetNoticeList", false},
                    {"requestUpdateEvent", false}},
                   "requestGetNoticeList", "RedPacketData heartbeat", true},
        SenderCase{"pieceCollect", "getpiececollectdata.php",
                   [](RedPacketData& d) { d.SendGetPieceColloectDataRequest(); }, {}, {{"result", "success"}}, "",
                   "RedPacketData request", false},
        // A reply without "retCode" (the session's refusals among them) counts as lost: the
        // records and the task list are asked for, whose own replies recover the session.
        SenderCase{"withdrawal", "redeem.php", [](RedPacketData& d) { d.GetRedPacket("", 1, "ann@mail.example.com", 3); },
                   {"type", "unionId", "openId", "way"},
                   {{"result", "success"}, {"retCode", 0}, {"score", 10}, {"msgId", 99}, {"redeemCount", 1}},
                   "score",
                   "RedPacketData withdrawal",
                   false,
                   true},
        SenderCase{"rebirth", "rebornscore.php", [](RedPacketData& d) { d.SendRebornRequest(); }, {},
                   {{"result", "success"}, {"changeScoreList", json::array({0})}}, "", "RedPacketData rebirth", false},
        SenderCase{"videoBuff", "getvideobuffdata.php", [](RedPacketData& d) { d.SendGetVideoBuffRequest(false); }, {},
                   {{"result", "success"}, {"buffStatus", 0}}, "buffStatus", "RedPacketData video buff", true}),
    [](const ::testing::TestParamInfo<SenderCase>& c) { return std::string(c.param.name); });

// These senders look at "state" where the others look at "status". The table test sends
// pieceCollect a "status" of -5 and expects no window; here the same number under "state" opens
// one, and still without a new login.
TEST_F(RewardSessionTest, PhoneSendersShowTheServerMessageOfState5) {
    RedPacketData* client = LoggedIn();
    AnswerOnce("getpiececollectdata.php", {{"result", "error"}, {"state", -5}, {"retMsg", "Come back tomorrow"}});
    client->SendGetPieceColloectDataRequest();
    Settle();
    EXPECT_EQ(LinesWith("ViewContoller.CreateView 9 content=Come back tomorrow"), 1);
    EXPECT_EQ(Count("login.php"), 1);
}

// ---- a reply lost after the server applied the request ----

class LostReplyTest : public RewardSessionTest {
protected:
    // Puts the real event.php handler back in place of the "none" the base SetUp scripted, and
    // lets the login decide when a reply is lost. It has to run before LoggedIn, because the event
    // under test is sent by the login itself.
    void SetUp() override {
        RewardSessionTest::SetUp();
        // The login event is the only request after the login, so the switch meets it.
        savedSign_ = RedPacketData::hooks.sendSignDataRequest;
        // The hook is static and would stay empty for later tests, so TearDown restores the saved
        // one.
        RedPacketData::hooks.sendSignDataRequest = nullptr;
        // A private table serves only to fetch the real handlers. They are copied into the
        // scripts, so the table may go when SetUp returns.
        rewardserver::EndpointTable real;
        rewardserver::RegisterSessionEndpoints(real);
        rewardserver::RegisterTaskEndpoints(real);
        rewardserver::EndpointHandler event = real.Find("event.php")->handler;
        rewardserver::EndpointHandler login = real.Find("login.php")->handler;
        // The fixture registers event.php without the session check, so the script finds the
        // player by device itself and refuses an unknown one with -4.
        ScriptEndpoint("event.php", [event](rewardserver::EndpointCall& call) {
            call.player = call.store.FindByDevice(call.body.value("deviceId", ""));
            if (!call.player) return rewardserver::Failure(-4, "Please log in again.");
            return event(call);
        });
        // Armed by the login itself, before its reply leaves.
        ScriptEndpoint("login.php", [login](rewardserver::EndpointCall& call) {
            rewardserver::Reply reply = login(call);
            // exchange reads and clears the flag in one step, so one login arms the switch and the
            // next login gets its event answered normally.
            if (loseNextEventReply_.exchange(false)) call.switches.ApplyThenFailNext(1);
            return reply;
        });
    }
    void TearDown() override {
        RedPacketData::hooks.sendSignDataRequest = savedSign_;
        loseNextEventReply_ = false;
        server_->Switches().Reset();
        RewardSessionTest::TearDown();
    }
    // Needs a device that has logged in, since the lookup's result is dereferenced directly.
    int64_t PlayerOf(const RedPacketData& client) { return server_->Store()->FindByDevice(client.deviceID)->playerId; }
    // "none" means the event was never counted, which a failing comparison then shows apart from a
    // wrong count.
    std::string LoginEventCount(const RedPacketData& client) {
        return server_->Store()->GetValue(PlayerOf(client), "eventCount:100:1000").value_or("none");
    }

    // Static because the login script sits in a static map and captures no `this`. Atomic because
    // the script reads it while serving a request.
    static inline std::atomic<bool> loseNextEventReply_{false};

private:
    std::function<void(RedPacketData&)> savedSign_;
};

TEST_F(LostReplyTest, TheLoginEventIsCountedOnceAndTheNextLoginShowsTheServersBalance) {
    loseNextEventReply_ = true;
    RedPacketData* client = LoggedIn();
    ASSERT_TRUE(client->IsLogin());
    EXPECT_EQ(Count("event.php"), 1);
    // The server applied the event although its reply was lost, and the client did not send it
    // again: one request, one count.
    EXPECT_EQ(LoginEventCount(*client), "1");
    // Meanwhile the balance moves on the server.
    ASSERT_TRUE(server_->Store()->ChangeScore(PlayerOf(*client), 700));
    // Copied before the second login, so it is the balance and msgId that login has to bring to
    // the client.
    const rewardserver::Player onServer = *server_->Store()->FindById(PlayerOf(*client));
    // Makes sure the client is really behind, otherwise the equal scores further down would prove
    // nothing.
    EXPECT_NE(client->score, onServer.score);

    client->InitLogin(false);
    Settle();
    EXPECT_EQ(client->score, onServer.score);
    EXPECT_EQ(client->ScoreSessionIndex, onServer.msgId);
    // The new session's own login event, answered this time.
    EXPECT_EQ(LoginEventCount(*client), "2");
    EXPECT_EQ(client->score, onServer.score);
}

TEST_F(LostReplyTest, AfterARestartTheShownBalanceIsTheServers) {
    loseNextEventReply_ = true;
    RedPacketData* first = LoggedIn();
    const std::string device = first->deviceID;
    ASSERT_TRUE(server_->Store()->ChangeScore(PlayerOf(*first), 1200));
    engine::Object::Destroy(first->gameObject());
    engine::Engine::RunFrame(0.0);
    // The same home: the same device, so the same player.
    RedPacketData* second = LoggedIn();
    // With another device the server would create another player, and the comparisons below would
    // say nothing about the lost reply.
    ASSERT_EQ(second->deviceID, device);
    const rewardserver::Player onServer = *server_->Store()->FindByDevice(device);
    EXPECT_EQ(second->score, onServer.score);
    EXPECT_EQ(second->ScoreSessionIndex, onServer.msgId);
    // The first event counted although its reply was lost, and the restarted client's login event
    // is the second.
    EXPECT_EQ(LoginEventCount(*second), "2");
}
