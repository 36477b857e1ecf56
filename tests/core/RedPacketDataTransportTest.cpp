/*
 * Checks how the reward client turns server replies into actions and how it writes URLs, request
 * bodies and log text. Most tests script a reply for an endpoint, let the client send by moving
 * time on or by calling a sender, then count the requests and log lines that result. The reply has
 * to be scripted before the step that triggers the request. Replies go either through the shared
 * recovery, which reacts to status codes such as -4 and -6, or through the generic senders, which
 * pass the result to caller-supplied actions. The static helpers for bodies, prefixes and
 * redaction are compared as exact strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RewardSessionFixture.h"
#include "core/ReplyMap.h"

namespace {

using nlohmann::json;

// The parse result is dereferenced unchecked, so text must be a readable JSON object.
ReplyMap Map(const std::string& text) {
    return *ReplyMap::Parse(text);
}

}  // namespace

// ---- the shared recovery ----

struct RecoveryCase {
    const char* name;
    json reply;
    // Logins on top of the one that LoggedIn already made: 1 means login.php is counted twice in
    // total.
    int newLogins;
    const char* message;  // content shown, or null
    bool banLogin;
};

class SharedRecovery : public RewardSessionTest, public ::testing::WithParamInterface<RecoveryCase> {};

// Feeds one heartbeat reply through the recovery and checks its visible effects: a new login, a
// message view or a ban flag.
TEST_P(SharedRecovery, ActsOnTheStatusOfAnErrorReply) {
    const RecoveryCase& c = GetParam();
    RedPacketData* client = LoggedIn();
    ASSERT_TRUE(client->IsLogin());
    // The reply is queued for one request only and after the first login, so any second login
    // stems from this heartbeat.
    AnswerOnce("heartbeat.php", c.reply);
    Advance(1.02);
    // Exactly one heartbeat within this step ties the effects below to the queued reply.
    EXPECT_EQ(Count("heartbeat.php"), 1);
    EXPECT_EQ(Count("login.php"), 1 + c.newLogins);
    EXPECT_EQ(client->GetIsBanLogin(), c.banLogin);
    // Without an expected message no view 9 may open at all, which is how the emptyMessage case
    // shows that an empty retMsg opens no blank notice.
    if (c.message)
        EXPECT_TRUE(AnyLineWith(std::string("ViewContoller.CreateView 9 content=") + c.message + " font=30 tip= title=Notice"));
    else
        EXPECT_FALSE(AnyLineWith("ViewContoller.CreateView 9"));
}

// Status -4 starts a new login whether it comes as text or as a number. Status -5 shows retMsg,
// while -3, a missing status and the unreadable "soon" lead to neither a login nor a message. The
// maintenance case carries result "fail" instead of "error" and still shows its fixed text. The
// names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SharedRecovery,
    ::testing::Values(RecoveryCase{"expiredAsText", {{"result", "error"}, {"status", "-4"}}, 1, nullptr, false},
                      RecoveryCase{"expired", {{"result", "error"}, {"status", -4}}, 1, nullptr, false},
                      RecoveryCase{"message", {{"result", "error"}, {"status", -5}, {"retMsg", "Slow down"}}, 0,
                                   "Slow down", false},
                      RecoveryCase{"emptyMessage", {{"result", "error"}, {"status", -5}, {"retMsg", ""}}, 0, nullptr,
                                   false},
                      RecoveryCase{"otherStatus", {{"result", "error"}, {"status", -3}}, 0, nullptr, false},
                      RecoveryCase{"noStatus", {{"result", "error"}}, 0, nullptr, false},
                      RecoveryCase{"unreadableStatus", {{"result", "error"}, {"status", "soon"}}, 0, nullptr, false},
                      RecoveryCase{"maintenance", {{"result", "fail"}, {"status", -6}}, 0,
                                   "The server is under maintenance. Cash rewards are paused for now, please come "
                                   "back later.",
                                   false}),
    [](const ::testing::TestParamInfo<RecoveryCase>& c) { return std::string(c.param.name); });

// Maintenance can be reported repeatedly: the message belongs to the first report, while hiding
// the hub is repeated each time.
TEST_F(RewardSessionTest, TwoMaintenanceRepliesShowTheMessageOnceAndHideTheHubTwice) {
    engine::GameObject* hub = engine::GameObject::Create("ButtonRedPacket");
    hub->AddComponent<ButtonRedPacket>();
    RedPacketData* client = LoggedIn();
    // The hub has to be visible first, or its hidden state at the end would prove nothing.
    ASSERT_TRUE(hub->activeSelf());
    client->RestartLogin(Map(R"({"result":"error","status":-6})"));
    // The second report carries -6 as text, so the once-only message also holds across the two
    // spellings of the status.
    client->RestartLogin(Map(R"({"result":"error","status":"-6"})"));
    EXPECT_EQ(LinesWith("ViewContoller.CreateView 9"), 1);
    EXPECT_EQ(LinesWith("SetActiveButton flag = False"), 2);
    EXPECT_FALSE(hub->activeSelf());
    EXPECT_TRUE(client->WebMaintenanceStatus());
    EXPECT_EQ(client->_intWebStatus, 2);
    EXPECT_FALSE(client->GetRedPacketEntry());
    // Every gated sender is silent from now on.
    Advance(400);
    // A logged-in client sends its first heartbeat within 1.02 of time, as the recovery test
    // shows, so a count of zero after 400 means the sender is really gated.
    EXPECT_EQ(Count("heartbeat.php"), 0);
}

// A status that cannot be read as an integer stops the handler but leaves the session logged in.
TEST_F(RewardSessionTest, AnUnreadableStatusEndsTheHandlerWithOneLine) {
    RedPacketData* client = LoggedIn();
    AnswerOnce("heartbeat.php", {{"result", "error"}, {"status", "soon"}});
    Advance(1.02);
    EXPECT_EQ(LinesWith("RedPacketData heartbeat: reply value \"status\" is not a 32-bit integer"), 1);
    // The log names the key and the expected type, but must not repeat the offending value.
    EXPECT_FALSE(AnyLineWith("soon\""));
    EXPECT_TRUE(client->IsLogin());
}

// ---- addresses ----

TEST_F(RewardSessionTest, EndpointTemplatesJoinThePrefixWithOneSlash) {
    // The unreadable server list leaves the client without a server's prefix, so the test can set
    // its own.
    AnswerGarbage("getserverlist.php");
    RedPacketData* client = StartClient();
    // The templates are written both as "{0}x.php" and as "{0}/x.php"; prefixes come with and
    // without their closing "/".
    struct Case {
        const char* prefix;
        const char* heartbeat;
        const char* notices;
    };
    // Two closing slashes collapse to one, and a missing one is added. An empty prefix gives the
    // bare file name without a leading slash.
    const Case cases[] = {
        {"http://h.example/api/", "http://h.example/api/heartbeat.php", "http://h.example/api/getnoticelist.php"},
        {"http://h.example/api", "http://h.example/api/heartbeat.php", "http://h.example/api/getnoticelist.php"},
        {"http://h.example/api//", "http://h.example/api/heartbeat.php", "http://h.example/api/getnoticelist.php"},
        {"", "heartbeat.php", "getnoticelist.php"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        client->_urlPrefix = c.prefix;
        EXPECT_EQ(client->GetUrl(RedPacketData::HeartBeatUrl), c.heartbeat);
        EXPECT_EQ(client->GetUrl(RedPacketData::AnnouncementUrl), c.notices);
    }
    client->_urlPrefix = "https://cdn.example/";
    EXPECT_EQ(client->GetUrl(RedPacketData::HeadImgUrl), "https://cdn.example/");
    // An absolute address passes through unchanged, whereas the relative path below is joined to
    // the prefix.
    EXPECT_EQ(client->GetHeadImgUrl("https://img.example/a.png"), "https://img.example/a.png");
    EXPECT_EQ(client->GetHeadImgUrl("head/7.png"), "https://cdn.example/head/7.png");
    client->_urlPrefix = "https://cdn.example";
    // Here the slash comes from the path instead of the prefix, and still only one appears.
    EXPECT_EQ(client->GetHeadImgUrl("/head/7.png"), "https://cdn.example/head/7.png");
    EXPECT_EQ(client->GetHeadImgUrl("head/httpd/7.png"), "https://cdn.example/head/httpd/7.png")
        << "a relative path naming http is no URL";
}

// A reply of "success" without servers is a failed server list: nothing is sent under an
// empty URL prefix, and the list is asked again like after an unreadable reply.
class ServerListWithoutServers : public RewardSessionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ServerListWithoutServers, IsAFailedListAndIsAskedAgain) {
    // This answer stays in place for all retries, until the test replaces it further down.
    Answer("getserverlist.php", nlohmann::json::parse(GetParam()));
    RedPacketData* client = LoggedIn();
    EXPECT_EQ(client->_urlPrefix, "");
    EXPECT_EQ(LinesWith("the server list reply holds no server"), 1);
    // Nothing went to a bare file name: it would have failed in transport.
    EXPECT_EQ(LinesWith("a reward-server request failed"), 0);
    // These requests need a prefix, so none may go out while the list is unusable.
    EXPECT_EQ(Count("queryredeemban.php") + Count("queryversionupdate.php"), 0);
    Advance(45);  // the four quick retries, then offline
    // Five requests are the first one plus the four quick retries.
    EXPECT_EQ(Count("getserverlist.php"), 5);
    EXPECT_EQ(LinesWith("(the server list reply holds no server); the reward layer is offline"), 1);
    EXPECT_TRUE(client->IsRewardOffline());
    // A list with its server ends the outage and the chain goes on.
    const std::string prefix = server_->UrlPrefix();
    // Replaces the standing answer with a usable server, so the next request made while offline
    // succeeds.
    Answer("getserverlist.php", {{"result", "success"},
                                 {"isWhite", false},
                                 {"serverList", nlohmann::json::array({{{"status", 1}, {"urlPrefix", prefix}}})}});
    Advance(31);
    // One more request, the sixth, is enough to recover: login completes and the version query,
    // held back so far, goes out once.
    EXPECT_EQ(Count("getserverlist.php"), 6);
    EXPECT_TRUE(client->IsLogin());
    EXPECT_FALSE(client->IsRewardOffline());
    EXPECT_EQ(LinesWith("the reward layer is back"), 1);
    EXPECT_EQ(Count("queryversionupdate.php"), 1);
}

// The three forms of a list without servers: key absent, empty array and null.
INSTANTIATE_TEST_SUITE_P(Replies, ServerListWithoutServers,
                         ::testing::Values(R"({"result":"success"})", R"({"result":"success","serverList":[]})",
                                           R"({"result":"success","serverList":null})"));

TEST_F(RewardSessionTest, AReplyIsHandledOnlyWhenItParsesAndAMissingValueEndsItsHandler) {
    AnswerGarbage("getserverlist.php");
    RedPacketData* client = StartClient();
    // Starting the client may already have logged this line for the garbage server list, so the
    // check below compares with this baseline.
    const int noneLines = LinesWith("Http Request None");
    std::vector<std::string> seen;
    auto body = [&](const ReplyMap& r) {
        seen.push_back(r.Text("result"));
        seen.push_back(r.Text("missing"));  // a required value it lacks: the handler ends here
        seen.push_back("after");
    };
    // An unparsable reply returns false and never runs the body, so seen stays empty.
    EXPECT_FALSE(client->HandleReply("reply:", "not json", "test reply", body));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(LinesWith("Http Request None"), noneLines + 1);
    // True means that the reply parsed, not that the body finished: here the body stops at the
    // missing value and "after" is never recorded.
    EXPECT_TRUE(client->HandleReply("reply:", R"({"result":"success"})", "test reply", body));
    EXPECT_EQ(seen, (std::vector<std::string>{"success"}));
    EXPECT_EQ(LinesWith("test reply"), 1);
    errors.clear();
}

// ---- bodies ----

TEST_F(RewardSessionTest, BodiesStartWithTheCommonKeysInOrder) {
    // Whole strings are compared, so a change in key order fails as well as a change in value.
    EXPECT_EQ(RedPacketData::BuildCommonJson("app", "dev", "s1"), R"({"appId":"app","deviceId":"dev","sid":"s1"})");
    EXPECT_EQ(RedPacketData::BuildHearBeatJson("app", "dev", "s1"), R"({"appId":"app","deviceId":"dev","sid":"s1"})");
    EXPECT_EQ(RedPacketData::BuildPlayerEventJson("app", "dev", "s1", 100, 2001, 0, 1),
              R"({"appId":"app","deviceId":"dev","sid":"s1","targetType":100,"targetId":2001,"targetExtra":0,)"
              R"("finishCount":1})");
    EXPECT_EQ(RedPacketData::BuildSessionJson("app", "dev", "s1", engine::Json::object({{"n", 2}})),
              R"({"appId":"app","deviceId":"dev","sid":"s1","n":2})");
    // The login body has version and channel but no sid, as the session id is not among its
    // inputs.
    EXPECT_EQ(RedPacketData::BuildLoginJson("app", "dev", "1.2.0", "Organic"),
              R"({"appId":"app","deviceId":"dev","version":"1.2.0","channel":"Organic"})");

    AnswerGarbage("getserverlist.php");
    RedPacketData* client = StartClient();
    client->sid = "s9";
    engine::Json fields = engine::Json::object();
    fields["type"] = 2;
    fields["unionId"] = "u";
    // A caller's field may not override a common key: the client's own "s9" stays, the forged
    // value is dropped and one log line reports it.
    fields["sid"] = "forged";
    const std::string body = client->BuildLoginJson(fields);
    EXPECT_EQ(body, R"({"appId":")" + client->AppID + R"(","deviceId":")" + client->deviceID +
                        R"(","sid":"s9","type":2,"unionId":"u"})");
    EXPECT_EQ(LinesWith("repeats the common key \"sid\""), 1);
    // A default-constructed value adds no fields and leaves just the three common keys.
    EXPECT_EQ(client->BuildLoginJson(engine::Json()),
              R"({"appId":")" + client->AppID + R"(","deviceId":")" + client->deviceID + R"(","sid":"s9"})");
}

// ---- the generic senders ----

TEST_F(RewardSessionTest, HttpRequestCallsTheFailActionForEveryResultButSuccess) {
    RedPacketData* client = LoggedIn();
    std::vector<std::string> calls;
    // Settles after each send, so a scripted reply is consumed before the next one is queued and
    // calls keeps the sending order.
    auto send = [&](bool withFail) {
        client->HttpRequest(
            RedPacketData::GetBonusUrl, client->BuildLoginJson(engine::Json::object()),
            [&](const ReplyMap& r) { calls.push_back("ok:" + r.Text("v")); },
            withFail ? RedPacketData::ReplyAction([&](const ReplyMap& r) { calls.push_back("fail:" + r.Text("result")); })
                     : nullptr);
        Settle();
    };
    AnswerOnce("getbonusdata.php", {{"result", "success"}, {"v", 1}});
    send(true);
    AnswerOnce("getbonusdata.php", {{"result", "error"}, {"status", -4}});
    send(true);
    AnswerOnce("getbonusdata.php", {{"result", "busy"}});
    send(true);
    AnswerOnce("getbonusdata.php", {{"v", 2}});
    send(true);
    AnswerOnce("getbonusdata.php", {{"result", "error"}});
    send(false);
    AnswerOnce("getbonusdata.php", "no json");
    send(true);
    // Six sends leave four entries. The reply holding only "v" records nothing, and neither does
    // the error sent without a fail action. The last reply is no JSON object and arrives as
    // transportError. The number 1 is read as the text "1", hence "ok:1".
    EXPECT_EQ(calls, (std::vector<std::string>{"ok:1", "fail:error", "fail:busy", "fail:transportError"}));
    // No shared recovery here: the -4 reply started no login.
    EXPECT_EQ(Count("login.php"), 1);
    EXPECT_EQ(LinesWith("Http Request None"), 1);
    // All six requests reached the server, so the two missing entries come from how replies are
    // handled, not from lost sends.
    EXPECT_EQ(Count("getbonusdata.php"), 6);
}

TEST_F(RewardSessionTest, PhoneHttpRequestShowsTheServerMessageAfterTheFailAction) {
    RedPacketData* client = LoggedIn();
    // Starts at -1 to tell a fail action that never ran from one that ran before any message,
    // which records 0.
    int messagesAtFail = -1;
    // Phone replies carry their code under "state", not "status".
    AnswerOnce("phonesign.php", {{"result", "error"}, {"state", -5}, {"retMsg", "Come back tomorrow"}});
    client->PhoneHttpRequest(RedPacketData::PhoneSign, client->BuildLoginJson(engine::Json::object()), nullptr,
                             [&](const ReplyMap&) { messagesAtFail = LinesWith("ViewContoller.CreateView 9"); });
    Settle();
    EXPECT_EQ(messagesAtFail, 0);
    EXPECT_TRUE(AnyLineWith("ViewContoller.CreateView 9 content=Come back tomorrow"));
    // Logged whatever the print switch says, and redacted.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Logged("jsonString:{\"result\":\"error\""));

    // An empty retMsg opens no view, so the count below stays at 1. Both actions are null here,
    // which the sender must accept.
    AnswerOnce("phonesign.php", {{"result", "error"}, {"state", -5}, {"retMsg", ""}});
    client->PhoneHttpRequest(RedPacketData::PhoneSign, client->BuildLoginJson(engine::Json::object()), nullptr,
                             nullptr);
    Settle();
    EXPECT_EQ(LinesWith("ViewContoller.CreateView 9"), 1);
}

// No readable reply (refused, an HTTP error status, a body that is no JSON object): both
// generic senders call the fail action with the transport-failure map and its cause.
struct TransportFaultCase {
    const char* name;
    bool phone;
    const char* fault;  // "refused", "status", "garbage"
    const char* cause;  // start of the "cause" text
};

class TransportFault : public RewardSessionTest, public ::testing::WithParamInterface<TransportFaultCase> {};

TEST_P(TransportFault, CallsTheFailActionWithATransportFailure) {
    const TransportFaultCase& c = GetParam();
    RedPacketData* client = LoggedIn();
    ASSERT_TRUE(client->IsLogin());
    const char* endpoint = c.phone ? "phonesign.php" : "getbonusdata.php";
    // The prefix is changed only after login, so login itself works and just the tested request is
    // refused. It points at a local port where no server is expected to listen.
    if (std::string(c.fault) == "refused") client->_urlPrefix = "http://127.0.0.1:1/";
    // The body is a readable "error" reply, yet the HTTP status 500 decides and the caller sees a
    // transport failure.
    if (std::string(c.fault) == "status") Answer(endpoint, {{"result", "error"}}, 500);
    if (std::string(c.fault) == "garbage") AnswerGarbage(endpoint);
    std::vector<std::string> calls;
    auto fail = [&](const ReplyMap& r) {
        // Builds one comparable text, such as "transportError -100 HTTP status 500". The cause is
        // cut to 20 characters, which still holds the longest expected start, "the reply is not
        // a", at 18.
        calls.push_back(r.Text("result") + " " + r.Text("status") + " " + r.Text("cause").substr(0, 20));
        EXPECT_TRUE(RedPacketData::IsTransportFailure(r));
    };
    // Records a wrong call to the success action, so it shows up in the checks on calls.
    auto ok = [&](const ReplyMap&) { calls.push_back("success"); };
    const std::string body = client->BuildLoginJson(engine::Json::object());
    if (c.phone)
        client->PhoneHttpRequest(RedPacketData::PhoneSign, body, ok, fail);
    else
        client->HttpRequest(RedPacketData::GetBonusUrl, body, ok, fail);
    Settle();
    // Stops the test unless exactly one action ran, as calls[0] is read next.
    ASSERT_EQ(calls.size(), 1u);
    // rfind with position 0 only matches at the start, so this is a prefix test.
    EXPECT_EQ(calls[0].rfind(std::string("transportError -100 ") + c.cause, 0), 0u) << calls[0];
    // A transport failure is not a server's "error": no new login, no message.
    EXPECT_EQ(Count("login.php"), 1);
    EXPECT_FALSE(AnyLineWith("ViewContoller.CreateView 9"));
    EXPECT_EQ(client->lastFailureCause, "");
}

// Two senders times three faults give six cases, with the same expected cause for both senders.
INSTANTIATE_TEST_SUITE_P(
    BothSenders, TransportFault,
    ::testing::Values(TransportFaultCase{"RequestRefused", false, "refused", "refused"},
                      TransportFaultCase{"RequestStatus", false, "status", "HTTP status 500"},
                      TransportFaultCase{"RequestGarbage", false, "garbage", "the reply is not a"},
                      TransportFaultCase{"PhoneRefused", true, "refused", "refused"},
                      TransportFaultCase{"PhoneStatus", true, "status", "HTTP status 500"},
                      TransportFaultCase{"PhoneGarbage", true, "garbage", "the reply is not a"}),
    [](const ::testing::TestParamInfo<TransportFaultCase>& p) { return std::string(p.param.name); });

// Reply bodies reach the log and tracking as a bounded, redacted prefix.
TEST(RedPacketDataReplyPrefix, IsRedactedThenCutAtACharacterBoundary) {
    const std::string big = R"({"sid":"secret-value","pad":")" + std::string(400, 'x') + "\"}";
    std::string out = RedPacketData::ReplyPrefix(big);
    // The limit covers the kept text only, and the three bytes of "..." come on top.
    EXPECT_EQ(out.size(), RedPacketData::ReplyPrefixBytes + 3);
    EXPECT_EQ(out.substr(out.size() - 3), "...");
    EXPECT_EQ(out.find("secret-value"), std::string::npos);
    EXPECT_EQ(RedPacketData::ReplyPrefix(R"({"a":1})"), R"({"a":1})");
    // A secret just past the cut is still redacted, not half shown.
    std::string edge = R"({"pad":")" + std::string(230, 'y') + R"(","sid":"abcdefghijklmnopqrstuvwxyz"})";
    // The secret starts after 8 + 230 + 9 = 247 bytes. Redacting before cutting keeps its first
    // letters out wherever the cut falls.
    EXPECT_EQ(RedPacketData::ReplyPrefix(edge).find("abcdef"), std::string::npos);
    // Multi-byte characters are not split.
    std::string wide;
    while (wide.size() < 300) wide += "服";
    // The character takes three bytes in UTF-8, so the kept part must be a multiple of three.
    // Backing up to a character boundary may leave it below the limit.
    std::string cut = RedPacketData::ReplyPrefix(wide);
    EXPECT_LE(cut.size(), RedPacketData::ReplyPrefixBytes + 3);
    EXPECT_EQ((cut.size() - 3) % 3, 0u);
}

// The whole reply no longer reaches the log at info level.
TEST_F(RewardSessionTest, LongLoggedRepliesAreCut) {
    // The padding makes the reply far longer than the 400 bytes allowed for the log line below.
    AnswerOnce("getserverlist.php", {{"result", "none"}, {"pad", std::string(2000, 'z')}});
    StartClient();
    Settle();
    bool seen = false;
    for (const std::string& line : Lines()) {
        if (line.find("服务器列表 jsonString:") == std::string::npos) continue;
        seen = true;
        EXPECT_LT(line.size(), 400u);
        EXPECT_EQ(line.substr(line.size() - 3), "...");
    }
    // Guards against a loop that matched no line and so checked nothing.
    EXPECT_TRUE(seen);
}

// ---- redaction ----

TEST(RedPacketDataRedaction, SecretValuesAreReplaced) {
    // Keys match in any of the letter cases listed, and spacing is kept. An escaped quote does not
    // end a value, a number becomes a bare ***, and "sid" as a value or list item stays. A string
    // cut off before its closing quote is still replaced and gets that quote, while plain text
    // passes unchanged.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {R"({"sid":"abc","score":5})", R"({"sid":"***","score":5})"},
        {R"({ "openId" : "o\"x", "unionId":"u"})", R"({ "openId" : "***", "unionId":"***"})"},
        {R"({"access_token":"t","refreshToken":"r","nickname":"sid"})",
         R"({"access_token":"***","refreshToken":"***","nickname":"sid"})"},
        {R"({"Sid":12345,"list":["sid"]})", R"({"Sid":***,"list":["sid"]})"},
        {R"(error)", R"(error)"},
        {R"({"sid":"unterminated)", R"({"sid":"***")"},
    };
    for (const Case& c : cases) EXPECT_EQ(RedPacketData::RedactSecrets(c.in), c.out) << c.in;
}
