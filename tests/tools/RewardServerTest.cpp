/*
 * Drives a running local server over HTTP and checks status codes and JSON replies, looking into
 * the server's store or switches where a reply cannot show what changed. Tests that need other
 * settings change a copy, call StartServer with it and only then log in, because a session does
 * not outlive its server. A refused session is an HTTP 200 with "status" -4, while unreadable
 * requests, unknown names and wrong methods get 400, 404 and 405. The last tests build servers
 * directly to check when a start is refused.
 */
#include <cstdlib>
#include <functional>
#include <regex>
#include <thread>

#include "tests/tools/RewardServerTestSupport.h"

namespace rstest {
namespace {

// The JSON types a reply's keys are checked against. Integer excludes floating-point numbers, so
// 1.0 would not pass for 1.
enum class Kind { Text, Integer, Boolean, List };

bool HasKind(const json& v, Kind kind) {
    switch (kind) {
        case Kind::Text:
            return v.is_string();
        case Kind::Integer:
            return v.is_number_integer();
        case Kind::Boolean:
            return v.is_boolean();
        case Kind::List:
            return v.is_array();
    }
    // Reached only by a value outside the enumerators; it gives every path a return.
    return false;
}

// Checks that each key is present and has its kind; further keys in the body are allowed. A failed
// ASSERT leaves only this helper, so the calling test carries on.
void ExpectKeys(const json& body, std::initializer_list<std::pair<const char*, Kind>> keys) {
    ASSERT_TRUE(body.is_object());
    for (auto [key, kind] : keys) {
        SCOPED_TRACE(key);
        // Must come before the lookup below: indexing a const JSON object with an absent key is
        // undefined in this library.
        ASSERT_TRUE(body.contains(key)) << body.dump();
        EXPECT_TRUE(HasKind(body[key], kind)) << body.dump();
    }
}

using RewardServerTest = RewardServerFixture;

TEST_F(RewardServerTest, ServerListByPostEncipheredOrPlain) {
    HttpReply post = Post("/usercenter/getserverlist.php", {{"appId", "com.example.app"},
                                                            {"deviceId", "dev-1"},
                                                            {"serviceId", "scorecenter"},
                                                            {"channelId", "quorvanegametest"},
                                                            {"version", "1.0"}});
    // Sends the fields as an ordinary form, with no enciphered "data" field, and must get the same
    // answer.
    HttpReply plain = Read(client_->Post("/usercenter/getserverlist.php",
                                         httplib::Params{{"appId", "com.example.app"}, {"deviceId", "dev-1"}}));
    for (const HttpReply& r : {post, plain}) {
        ASSERT_EQ(r.status, 200);
        EXPECT_EQ(r.Result(), "success");
        ExpectKeys(r.body, {{"isWhite", Kind::Boolean}, {"serverList", Kind::List}});
        // Asserted, not expected, because the next line takes entry 0.
        ASSERT_EQ(r.body["serverList"].size(), 1u);
        const json& entry = r.body["serverList"][0];
        ExpectKeys(entry, {{"status", Kind::Integer}, {"urlPrefix", Kind::Text}});
        EXPECT_EQ(entry["status"], 1);
        // The port is picked at start, so the expected text is built from port_. The prefix ends
        // in a slash; joined to a path that begins with one it gives the "//" form other tests
        // request.
        EXPECT_EQ(entry["urlPrefix"], "http://127.0.0.1:" + std::to_string(port_) + "/");
        EXPECT_FALSE(r.body["isWhite"].get<bool>());
    }
}

TEST_F(RewardServerTest, LoginRepliesEveryKeyTheClientReads) {
    json first = Login("dev-1");
    ExpectKeys(first, {{"serverTime", Kind::Text},
                       {"sid", Kind::Text},
                       {"playerId", Kind::Integer},
                       {"score", Kind::Integer},
                       {"msgId", Kind::Integer},
                       {"redeemCount", Kind::Integer},
                       {"initScore", Kind::Integer},
                       {"firstLogin", Kind::Boolean},
                       {"unionId", Kind::Text},
                       {"nickname", Kind::Text},
                       {"headImgUrl", Kind::Text},
                       {"wxshareUrl", Kind::Text},
                       {"promptUpdate", Kind::Boolean}});
    // regex_match covers the whole text, so the session id is exactly 32 upper-case hex digits.
    EXPECT_TRUE(std::regex_match(first["sid"].get<std::string>(), std::regex("[0-9A-F]{32}")));
    EXPECT_TRUE(first["firstLogin"].get<bool>());
    EXPECT_EQ(first["score"], 0);
    EXPECT_EQ(first["msgId"], 0);
    EXPECT_FALSE(first["promptUpdate"].get<bool>());

    // A later login of the same device: same player, new session, no longer the first.
    json second = Login("dev-1");
    EXPECT_EQ(second["playerId"], first["playerId"]);
    // Each login issues a new session id, even for a known device.
    EXPECT_NE(second["sid"], first["sid"]);
    EXPECT_FALSE(second["firstLogin"].get<bool>());

    json other = Login("dev-2");
    EXPECT_NE(other["playerId"], first["playerId"]);
    EXPECT_TRUE(other["firstLogin"].get<bool>());
}

// Any text used to become a player row, 100 KB included.
TEST_F(RewardServerTest, DeviceIdsLongerThanTheLimitAreRefused) {
    // 36 characters, well below the limit of 64.
    const std::string uuid = "3f2b8c1e-9a4d-4e6f-8b1a-2c3d4e5f6a7b";  // the game's form
    // The parentheses matter: with braces the two values would be read as a list of characters.
    const std::string atLimit(rewardserver::kMaxDeviceIdLength, 'd');
    for (const std::string& id : {uuid, atLimit, std::string("dev-1")}) {
        SCOPED_TRACE(id);
        Login(id);
    }
    // The smallest refused length, 65, and a very large one of 102400. Writing size_t{} gives both
    // entries the one type the list needs.
    for (size_t size : {rewardserver::kMaxDeviceIdLength + 1, size_t{100 * 1024}}) {
        SCOPED_TRACE(size);
        const std::string id(size, 'd');
        HttpReply r = Post("/login.php", LoginBody(id));
        EXPECT_EQ(r.status, 400);
        EXPECT_EQ(r.Result(), "error");
        EXPECT_NE(r.body.value("retMsg", "").find("longer than 64"), std::string::npos) << r.text.substr(0, 200);
        // The reply alone would not show a row left behind, so the store is asked as well.
        EXPECT_FALSE(server_->Store()->FindByDevice(id)) << "no player row for a refused id";
    }
}

TEST_F(RewardServerTest, NewPlayerStartsWithTheInitialBalance) {
    auto settings = TestSettings();
    // Must be set before StartServer, which hands the settings to the new server; the balance is
    // given when the player is created at login.
    settings.initScore = 3000;
    StartServer(settings);
    json reply = Login("dev-1");
    EXPECT_EQ(reply["score"], 3000);
    EXPECT_EQ(reply["initScore"], 3000);
}

TEST_F(RewardServerTest, ServerTimeIsLocalDateTimeOfTheClock) {
    const char* old = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    // The server runs in this process, so changing the zone here changes the local time it writes.
    // tzset makes the C library take up the new value.
    setenv("TZ", "UTC0", 1);
    tzset();
    json reply = Login("dev-1");
    // An unset TZ and an empty one mean different things, so a variable that was not there is
    // removed again and not set to "".
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(reply["serverTime"], "2026-03-04 17:06:07");
}

TEST_F(RewardServerTest, TimePageAnswersUtcOnA24HourClock) {
    for (const HttpReply& r :
         {Get("/gettime.php"), Get("//gettime.php"), Read(client_->Post("/gettime.php"))}) {
        ASSERT_EQ(r.status, 200) << r.text;
        // The same instant as in the login test, but without setting TZ: the page must give UTC in
        // whatever zone the machine runs. 17 and not 05 shows the 24-hour clock.
        EXPECT_EQ(r.body["t"], "03/04/2026 17:06:07");
    }
}

// Only POST is served, and GET for the time page that is downloaded; the rest gets 405
// before anything is read or changed.
TEST_F(RewardServerTest, OtherMethodsGet405WithAllow) {
    std::string sid = Login("dev-1")["sid"];
    // Serves as a marker: a reset that got through would clear the ban, which is checked at the
    // end.
    server_->Switches().SetBan(true);
    // The valid token goes with every request, so a refusal of the reset path is due to the method
    // and not to a missing token.
    httplib::Headers token = {{"X-Test-Token", kToken}};
    using Call = std::function<httplib::Result(const char*)>;
    const std::pair<const char*, Call> methods[] = {
        {"GET", [&](const char* p) { return client_->Get(p, token); }},
        {"PUT", [&](const char* p) { return client_->Put(p, token, "{}", "application/json"); }},
        {"DELETE", [&](const char* p) { return client_->Delete(p, token); }},
        {"PATCH", [&](const char* p) { return client_->Patch(p, token, "{}", "application/json"); }},
        {"OPTIONS", [&](const char* p) { return client_->Options(p, token); }},
        {"HEAD", [&](const char* p) { return client_->Head(p, token); }},
    };
    // Each path with the "Allow" value it must answer. The unknown name is refused with 405 too,
    // so the method is judged before the name is looked up; by POST it would get 404.
    const std::pair<const char*, const char*> paths[] = {
        {"/login.php?deviceId=dev-1", "POST"},
        {"/usercenter/getserverlist.php?appId=a&deviceId=dev-1", "POST"},
        {"/heartbeat.php?deviceId=dev-1&sid=x", "POST"},
        {"/__test/reset", "POST"},
        {"/nosuchthing.php", "POST"},
        {"/gettime.php", "GET, POST"},
    };
    for (const auto& [path, allow] : paths) {
        for (const auto& [method, call] : methods) {
            // GET on the time page is served, so it is skipped. Six paths by six methods less this
            // one makes 35 refused requests.
            if (std::string(method) == "GET" && std::string(allow) == "GET, POST") continue;
            SCOPED_TRACE(std::string(method) + " " + path);
            httplib::Result res = call(path);
            // A result without a response means the transfer itself failed; reading its status
            // would then be invalid.
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, 405);
            EXPECT_EQ(res->get_header_value("Allow"), allow);
            // A reply to HEAD carries no body, so there is no JSON to read.
            if (std::string(method) != "HEAD") {
                EXPECT_EQ(Read(res).Result(), "error") << res->body;
            }
        }
    }
    // The GET to the reset switch changed nothing; the session and the login still work.
    EXPECT_TRUE(server_->Switches().Ban());
    // The old session id still being accepted shows that no refused login request replaced the
    // session.
    EXPECT_EQ(Post("/heartbeat.php", SessionBody("dev-1", sid)).Result(), "success");
    EXPECT_EQ(Get("/gettime.php").status, 200);
}

TEST_F(RewardServerTest, TestSwitchesWhenOffAreUnknownForEveryMethod) {
    auto settings = TestSettings();
    // An empty token turns the test switches off.
    settings.adminToken.clear();
    StartServer(settings);
    EXPECT_EQ(Admin("reset", json::object()).status, 404);
    // 404 here, not the 405 that GET gets while the switches are on, so the reply does not tell
    // that such a path exists.
    EXPECT_EQ(Get("/__test/reset").status, 404);
}

TEST_F(RewardServerTest, EveryPrefixAndSlashFormReachesTheEndpoint) {
    json login = Login("dev-1");
    std::string sid = login["sid"];
    // Repeated slashes and a leading "api" folder must not matter; what counts is the file name at
    // the end.
    for (const char* path :
         {"/heartbeat.php", "//heartbeat.php", "/api/heartbeat.php", "///api//heartbeat.php"}) {
        SCOPED_TRACE(path);
        HttpReply r = Post(path, SessionBody("dev-1", sid));
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.Result(), "success") << r.text;
    }
    for (const char* path : {"/getnoticelist.php", "//getnoticelist.php", "/queryversionupdate.php",
                             "//queryversionupdate.php", "/queryredeemban.php", "//queryredeemban.php"}) {
        SCOPED_TRACE(path);
        HttpReply r = Post(path, SessionBody("dev-1", sid));
        EXPECT_EQ(r.Result(), "success") << r.text;
    }
}

TEST_F(RewardServerTest, MultipartFormIsAcceptedToo) {
    auto data = engine::Rc4::EncryptText(LoginBody("dev-1").dump(), kPassword, engine::Rc4::Coding::Hex);
    // The same enciphered hex text as in a form post; only the wrapping differs.
    httplib::MultipartFormDataItems items = {{"data", *data, "", ""}};
    // The empty file name and content type make the item a plain form field and not an uploaded
    // file.
    HttpReply r = Read(client_->Post("/login.php", items));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.Result(), "success") << r.text;
}

TEST_F(RewardServerTest, HeartbeatAndNoticesOfALoggedInPlayer) {
    auto settings = TestSettings();
    settings.notices = {{"Welcome", "First notice"}, {"Prize", "Second notice"}};
    StartServer(settings);
    std::string sid = Login("dev-1")["sid"];

    HttpReply beat = Post("/heartbeat.php", SessionBody("dev-1", sid));
    ExpectKeys(beat.body, {{"requestClaimCommissionPrize", Kind::Boolean},
                           {"requestGetNoticeList", Kind::Boolean},
                           {"requestUpdateEvent", Kind::Boolean}});
    // The heartbeat's flag tells the client to fetch the notices; it is true here because the
    // settings hold some.
    EXPECT_TRUE(beat.body["requestGetNoticeList"].get<bool>());

    HttpReply notices = Post("//getnoticelist.php", SessionBody("dev-1", sid));
    EXPECT_EQ(notices.Result(), "success");
    ExpectKeys(notices.body, {{"msgId", Kind::Integer}, {"noticeList", Kind::List}});
    json expected = json::array({{{"title", "Welcome"}, {"content", "First notice"}},
                                 {{"title", "Prize"}, {"content", "Second notice"}}});
    // Comparing whole arrays also fixes the order, which is that of the settings.
    EXPECT_EQ(notices.body["noticeList"], expected);

    // Without notices the heartbeat does not ask for them.
    StartServer(TestSettings());
    // The explicit get is needed because assigning JSON to an existing string is ambiguous;
    // initialising a new one, as above, is not.
    sid = Login("dev-1")["sid"].get<std::string>();
    beat = Post("/heartbeat.php", SessionBody("dev-1", sid));
    EXPECT_FALSE(beat.body["requestGetNoticeList"].get<bool>());
    EXPECT_EQ(Post("//getnoticelist.php", SessionBody("dev-1", sid)).body["noticeList"], json::array());
}

TEST_F(RewardServerTest, StaleOrMissingSessionGetsMinus4) {
    // Made stale by the next login of the same device, which replaces its session.
    std::string oldSid = Login("dev-1")["sid"];
    std::string sid = Login("dev-1")["sid"];
    std::string otherSid = Login("dev-2")["sid"];
    // Each body fails in one way. The session must belong to the device that names it, so a
    // current id from dev-2 does not help dev-1.
    const std::pair<const char*, json> cases[] = {
        {"stale sid", SessionBody("dev-1", oldSid)},
        {"another device's sid", SessionBody("dev-1", otherSid)},
        {"unknown device", SessionBody("dev-9", sid)},
        {"empty sid", SessionBody("dev-1", "")},
        {"no sid", {{"appId", "a"}, {"deviceId", "dev-1"}}},
        {"sid not a text", {{"appId", "a"}, {"deviceId", "dev-1"}, {"sid", 12}}},
    };
    for (const char* endpoint : {"/heartbeat.php", "//getnoticelist.php"}) {
        for (const auto& [name, body] : cases) {
            SCOPED_TRACE(std::string(endpoint) + ": " + name);
            HttpReply r = Post(endpoint, body);
            // The refusal travels in the body with HTTP 200; the client has to read "status".
            EXPECT_EQ(r.status, 200);
            EXPECT_EQ(r.Result(), "error");
            EXPECT_EQ(r.body["status"], -4);
            EXPECT_TRUE(r.body["retMsg"].is_string());
        }
        // After all the refusals the right session still works, so a bad request does not end it.
        EXPECT_EQ(Post(endpoint, SessionBody("dev-1", sid)).Result(), "success");
    }
}

TEST_F(RewardServerTest, MsgIdRisesWithEveryBalanceChange) {
    json login = Login("dev-1");
    int64_t playerId = login["playerId"];
    rewardserver::RewardStore& store = *server_->Store();

    auto a = store.ChangeScore(playerId, 500);
    auto b = store.ChangeScore(playerId, -200);
    // Both results are dereferenced below, so an empty one has to stop the test here.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->msgId, 1);
    EXPECT_EQ(b->msgId, 2);
    EXPECT_EQ(b->score, 300);
    // Refused: the balance would go below zero; nothing changes.
    EXPECT_FALSE(store.ChangeScore(playerId, -301));
    // No player has this id, so the change is refused and does not create one.
    EXPECT_FALSE(store.ChangeScore(playerId + 100, 10));

    json again = Login("dev-1");
    EXPECT_EQ(again["score"], 300);
    // Still 2: neither the two refused changes nor the new login counts as a balance change.
    EXPECT_EQ(again["msgId"], 2);
    HttpReply notices = Post("//getnoticelist.php", SessionBody("dev-1", again["sid"]));
    EXPECT_EQ(notices.body["msgId"], 2);
}

TEST_F(RewardServerTest, BanQueryAnswersAJsonBoolean) {
    // Neither a device nor a session is sent, as this query answers without a login.
    json body = {{"appId", "com.example.app"}, {"version", "1.0"}};
    HttpReply open = Post("/queryredeemban.php", body);
    ExpectKeys(open.body, {{"isBan", Kind::Boolean}});
    EXPECT_FALSE(open.body["isBan"].get<bool>());
    server_->Switches().SetBan(true);
    // The switch acts on the running server, with no restart.
    EXPECT_TRUE(Post("/queryredeemban.php", body).body["isBan"].get<bool>());
}

TEST_F(RewardServerTest, VersionOfferForOlderClients) {
    auto settings = TestSettings();
    settings.latestVersion = "1.2.0";
    settings.downloadUrl = "https://downloads.example.test/app";
    settings.updateContent = "A new version is ready.";
    StartServer(settings);
    // Versions compare part by part as numbers: 1.10.0 is above 1.2.0, although as text it would
    // sort below. A missing part counts as zero, so 1.2 equals 1.2.0, and an empty version counts
    // as older than the offer.
    const std::pair<const char*, bool> cases[] = {
        {"1.1.9", true}, {"1.2", false}, {"1.2.0", false}, {"1.10.0", false}, {"0.9", true}, {"", true},
    };
    for (auto [version, offered] : cases) {
        SCOPED_TRACE(version);
        HttpReply r = Post("//queryversionupdate.php", {{"appId", "a"}, {"version", version}});
        EXPECT_EQ(r.Result(), "success");
        ExpectKeys(r.body,
                   {{"isUpdate", Kind::Boolean}, {"downloadUrl", Kind::Text}, {"content", Kind::Text}});
        EXPECT_EQ(r.body["isUpdate"].get<bool>(), offered);
        if (offered) {
            EXPECT_EQ(r.body["downloadUrl"], settings.downloadUrl);
            EXPECT_EQ(r.body["content"], settings.updateContent);
        }
        // The login's "promptUpdate" must agree with the version query. A device per version keeps
        // the logins apart.
        EXPECT_EQ(Login(std::string("dev-") + version, version)["promptUpdate"].get<bool>(), offered);
    }
}

TEST_F(RewardServerTest, UnreadableRequestsGetAnErrorAndTheNextOneIsServed) {
    // RC4 has no check of its own for a wrong key: deciphering just yields other bytes, which then
    // have to fail as JSON.
    auto wrongPassword =
        engine::Rc4::EncryptText(LoginBody("dev-1").dump(), "another-password", engine::Rc4::Coding::Hex);
    auto notJson = engine::Rc4::EncryptText("not json at all", kPassword, engine::Rc4::Coding::Hex);
    auto array = engine::Rc4::EncryptText("[1,2,3]", kPassword, engine::Rc4::Coding::Hex);
    // This one deciphers correctly and has the shape of an object, but the bytes FF and FE never
    // occur in UTF-8.
    auto badUtf8 =
        engine::Rc4::EncryptText("{\"deviceId\":\"\xff\xfe\"}", kPassword, engine::Rc4::Coding::Hex);
    const std::pair<const char*, std::string> cases[] = {
        {"not hex", "zz"},       {"odd length", "ABC"},
        {"empty", ""},           {"wrong password", *wrongPassword},
        {"not JSON", *notJson},  {"JSON array", *array},
        {"bad UTF-8", *badUtf8},
    };
    for (const auto& [name, data] : cases) {
        SCOPED_TRACE(name);
        // PostData sends the text as it stands, without enciphering it.
        HttpReply r = PostData("/login.php", data);
        EXPECT_EQ(r.status, 400);
        EXPECT_EQ(r.Result(), "error");
        EXPECT_TRUE(r.body["retMsg"].is_string());
        // Sent after every bad request, to show that the server keeps serving.
        EXPECT_EQ(Post("/login.php", LoginBody("dev-1")).Result(), "success");
    }
    // No "data" at all, and a login without a device id.
    EXPECT_EQ(Read(client_->Post("/login.php", httplib::Params{{"other", "1"}})).status, 400);
    // Readable JSON, but a login without a device id is a bad request: it gets 400 and not a
    // session error.
    EXPECT_EQ(Post("/login.php", {{"appId", "a"}}).status, 400);
    EXPECT_EQ(Post("/login.php", LoginBody("dev-1")).Result(), "success");
}

TEST_F(RewardServerTest, UnknownEndpointIsAJsonError) {
    HttpReply r = Post("/nosuchthing.php", LoginBody("dev-1"));
    // The body could be read, so the error is about the name alone: 404 and not 400.
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.Result(), "error");
    EXPECT_EQ(Post("/login.php", LoginBody("dev-1")).Result(), "success");
}

TEST_F(RewardServerTest, HandlersCanBeAddedByName) {
    // What a later feature does: one handler under its file name, using the session and store.
    StartServer(TestSettings());
    // Stopped first, so that the handler is added while no request is being served.
    server_->Stop();
    // With session set, the server checks the session before the handler runs, which is why the
    // handler uses call.player without testing it.
    server_->Endpoints().Add("claimpoint.php", {.session = true}, [](rewardserver::EndpointCall& call) {
        auto player = call.store.ChangeScore(call.player->playerId, 100);
        return rewardserver::Success({{"score", player->score}, {"msgId", player->msgId}});
    });
    port_ = server_->Start(0);
    ASSERT_GT(port_, 0);
    // Start(0) picks a port anew, so the old client may point at the wrong one.
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    std::string sid = Login("dev-1")["sid"];
    HttpReply r = Post("//claimpoint.php", SessionBody("dev-1", sid));
    EXPECT_EQ(r.body["score"], 100);
    EXPECT_EQ(r.body["msgId"], 1);
    // The handler has no session check itself; this refusal comes from the option it was added
    // with.
    EXPECT_EQ(Post("//claimpoint.php", SessionBody("dev-1", "stale")).body["status"], -4);
}

TEST_F(RewardServerTest, StateSurvivesARestartOnTheSameFile) {
    TempFolder folder;
    std::string db = (folder.Path() / "players.db").string();
    // Gives the server a database file. Starting again with the same path is what carries the
    // player over.
    StartServer(TestSettings(), db);
    json first = Login("dev-1");
    ASSERT_TRUE(server_->Store()->ChangeScore(first["playerId"], 700));
    ASSERT_TRUE(server_->Store()->SetValue(first["playerId"], "sign.days", "[1,2]"));

    StartServer(TestSettings(), db);
    json second = Login("dev-1");
    EXPECT_EQ(second["playerId"], first["playerId"]);
    EXPECT_EQ(second["score"], 700);
    // One balance change was made before the restart, and the count goes on from there.
    EXPECT_EQ(second["msgId"], 1);
    EXPECT_FALSE(second["firstLogin"].get<bool>());
    EXPECT_EQ(server_->Store()->GetValue(first["playerId"], "sign.days"), "[1,2]");
    // The session before the restart is stale now.
    EXPECT_EQ(Post("/heartbeat.php", SessionBody("dev-1", first["sid"])).body["status"], -4);
}

TEST(RewardServerStartTest, RefusesNonLoopbackHostsAndMissingPassword) {
    engine::Log::SetConsole(false);
    // Two wildcard addresses, a private network address and a host name: each is refused before a
    // port is opened to other machines.
    for (const char* host : {"0.0.0.0", "::", "192.168.1.10", "example.com"}) {
        SCOPED_TRACE(host);
        RewardServer server({TestSettings(), ":memory:", host, {}, {}});
        // Start returns 0 on failure and leaves the reason in Error().
        EXPECT_EQ(server.Start(0), 0);
        EXPECT_NE(server.Error().find("loopback"), std::string::npos);
    }
    auto settings = TestSettings();
    // Without a password the start is refused even on a loopback host.
    settings.encryptPassword.clear();
    RewardServer noPassword({settings, ":memory:", "127.0.0.1", {}, {}});
    EXPECT_EQ(noPassword.Start(0), 0);

    RewardServer first({TestSettings(), ":memory:", "127.0.0.1", {}, {}});
    // Port 0 asks for any free port, and the one taken is returned. The first server stays alive
    // so that the second start below meets a port in use.
    int port = first.Start(0);
    ASSERT_GT(port, 0);
    RewardServer second({TestSettings(), ":memory:", "127.0.0.1", {}, {}});
    EXPECT_EQ(second.Start(port), 0) << "the port is taken";
    engine::Log::SetConsole(true);
}

TEST(RewardServerStartTest, LoopbackAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"127.0.0.1", true}, {"127.1.2.3", true},  {"::1", true},       {"::ffff:127.0.0.1", true},
        {"localhost", true}, {"0.0.0.0", false},   {"10.0.0.1", false}, {"::ffff:10.0.0.1", false},
        {"", false},         {"128.0.0.1", false},
    };
    for (auto [host, loopback] : cases) {
        SCOPED_TRACE(host);
        EXPECT_EQ(rewardserver::IsLoopbackHost(host), loopback);
    }
}

}  // namespace
}  // namespace rstest
