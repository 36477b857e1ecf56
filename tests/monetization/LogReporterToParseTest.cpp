/*
 * Runs the crash reporter with its network sender swapped for a lambda that stores each request,
 * so the tests can read what would have gone out. Input arrives by two routes: lines written to
 * engine::Log followed by a Frame(), or direct calls to CaptureLog, after which the tests read the
 * posts without running a frame. The backend address and keys come from engine::Settings and are
 * set before the reporter is asked for. Filtering, report text, account fields, throttling,
 * duplicates and encoding are checked on the stored posts.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/GameHooks.h"
#include "core/PlayerDataManager.h"
#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/platform/Json.h"
#include "engine/platform/Settings.h"
#include "monetization/WechatManager.h"
#include "monetization/LogReporterToParse.h"
#include "tests/core/StoreFixture.h"

namespace {

struct Post {
    std::string url;
    std::map<std::string, std::string> headers;
    engine::Json body;
};

class LogReporterTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The sender is static while the lambda captures this fixture, so TearDown has to clear it
        // before the fixture is destroyed; a later report would otherwise write into a dead posts
        // vector.
        LogReporterToParse::poster = [this](const std::string& url, const std::map<std::string, std::string>& h,
                                            const std::string& body) {
            posts.push_back({url, h, engine::Json::parse(body)});
        };
    }
    void TearDown() override {
        LogReporterToParse::poster = nullptr;
        // Blank settings put the reporter back in the state that posts nothing, as the first row
        // of the first test shows.
        Configure("", "", "");
        StoreTest::TearDown();
    }
    static void Configure(const std::string& host, const std::string& appId, const std::string& key) {
        engine::Settings::Set("crashLog.host", host);
        engine::Settings::Set("crashLog.appId", appId);
        engine::Settings::Set("crashLog.restKey", key);
    }
    static void Configured() { Configure("https://crash.example", "app-id-setting", "rest-key-setting"); }

    std::vector<Post> posts;
};

}  // namespace

TEST_F(LogReporterTest, NothingIsSentWithoutAConfiguredSecureBackend) {
    // The rows are nothing set, a missing app id, and a plain http host. The last has both id and
    // key, so the scheme alone must stop it.
    const char* hosts[][3] = {{"", "", ""}, {"https://crash.example", "", "k"}, {"http://crash.example", "a", "k"}};
    for (const auto& h : hosts) {
        Restart();
        Configure(h[0], h[1], h[2]);
        LogReporterToParse::instance();
        engine::Log::Error("Exception in Update of 'Board': boom");
        Frame();
        EXPECT_TRUE(posts.empty()) << h[0];
    }
}

TEST_F(LogReporterTest, OnlyExceptionsArePostedEachWithItsOwnText) {
    Configured();
    LogReporterToParse::instance();
    // Level and text both count: a warning, an error without the "Exception in" opening and an
    // info line that has it are all dropped, leaving two posts from five lines.
    engine::Log::Warning("Exception-looking warning");
    engine::Log::Error("a plain error");
    engine::Log::Info("Exception in nothing");
    engine::Log::Error("Exception in Update of 'A': first");
    engine::Log::Error("Exception in Start of 'B': second");
    Frame();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].url, "https://crash.example/1/classes/CrashReport");
    // The text is the type name, a space, the message, a newline and the stack. The logged message
    // itself starts with "Exception" and the stack is empty, hence the doubled word and the
    // trailing newline.
    EXPECT_EQ(posts[0].body["ExceptionLog"], "Exception Exception in Update of 'A': first\n");
    EXPECT_EQ(posts[1].body["ExceptionLog"], "Exception Exception in Start of 'B': second\n");
    EXPECT_EQ(posts[0].headers.at("X-Parse-Application-Id"), "app-id-setting");
    EXPECT_EQ(posts[0].headers.at("X-Parse-REST-API-Key"), "rest-key-setting");
    std::vector<std::string> keys;
    for (const auto& [k, v] : posts[0].body.items()) keys.push_back(k);
    // The comparison is exact, so a field added to, dropped from or renamed in the report fails
    // here.
    EXPECT_EQ(keys, (std::vector<std::string>{"AppName", "AppVersion", "CCID", "Device", "DeviceUniqueKey",
                                              "ExceptionLog", "OS", "UID", "UserName"}));
    EXPECT_EQ(posts[0].body["DeviceUniqueKey"], PlayerDataManager::GetDeviceID());
    // Without this check, two empty ids would satisfy the line above.
    EXPECT_FALSE(PlayerDataManager::GetDeviceID().empty());
}

TEST_F(LogReporterTest, TheAccountSetAfterAReportGoesWithTheNextOneOnly) {
    Configured();
    LogReporterToParse* r = LogReporterToParse::instance();
    r->CaptureLog("before", "", CrashLogType::Exception);
    r->SetUserInfo("4242", "Mia");
    r->SetUserInfo_Guest("guest-77");
    r->CaptureLog("after", "", CrashLogType::Exception);
    ASSERT_EQ(posts.size(), 2u);
    // The first report was built before the account was known and stays blank; setting the account
    // does not alter or resend it.
    EXPECT_EQ(posts[0].body["UID"], "");
    EXPECT_EQ(posts[0].body["UserName"], "");
    EXPECT_EQ(posts[1].body["UID"], "4242");
    EXPECT_EQ(posts[1].body["UserName"], "Mia");
    EXPECT_EQ(posts[1].body["CCID"], "guest-77");
}

TEST_F(LogReporterTest, ALoginReplyNamesThePlayerInTheNextReport) {
    Configured();
    // The hooks and the bind sender are static, so they are saved here and put back before the
    // assertions, where an early return could otherwise leave them changed.
    const RedPacketDataHooks savedHooks = RedPacketData::hooks;
    const auto savedBind = WechatManager::sendBindRequest;
    InstallRedPacketDataHooks();
    engine::GameObject* host = engine::GameObject::Create("RedPacketData");
    host->SetActive(false);
    RedPacketData* client = host->AddComponent<RedPacketData>();
    RedPacketData::Instance = client;
    LogReporterToParse* r = LogReporterToParse::instance();
    r->CaptureLog("first", "", CrashLogType::Exception);
    // What the login reply hands on once it has taken the player id.
    client->playerId = 9001;
    // The first argument is empty, so the "9001" expected below can only come from the client's
    // playerId; the name "Ann" comes from this call.
    RedPacketData::hooks.setWechatUserInfo("", "Ann", "", "");
    r->CaptureLog("second", "", CrashLogType::Exception);
    RedPacketData::Instance = nullptr;
    RedPacketData::hooks = savedHooks;
    WechatManager::sendBindRequest = savedBind;
    WechatManager::SetUserInfo("", "", "", "");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].body["UID"], "");
    EXPECT_EQ(posts[1].body["UID"], "9001");
    EXPECT_EQ(posts[1].body["UserName"], "Ann");
}

TEST_F(LogReporterTest, AnExceptionEveryFrameSendsAtMostTheThrottle) {
    Configured();
    engine::Settings::Set("crashLog.maxReports", 3);
    engine::Settings::Set("crashLog.windowSeconds", 60);
    LogReporterToParse::instance();
    // 130 s at 50 frames a second, a new exception text every frame.
    for (int frame = 0; frame < 130 * 50; ++frame) {
        // The frame number keeps each text distinct. A repeated text would be dropped as a
        // duplicate and the throttle would never be reached.
        engine::Log::Error("Exception in Update of 'Board': frame " + std::to_string(frame));
        Frame();
        // Frame 2950 is 59 s in, still inside the first window, so the count stays at 3. Further
        // windows begin at 60 s and 120 s, which gives 3 x 3 = 9 by the end.
        if (frame == 59 * 50) {
            EXPECT_EQ(posts.size(), 3u);
        }
    }
    EXPECT_EQ(posts.size(), 9u);  // three windows of 60 s began
}

TEST_F(LogReporterTest, TheSameExceptionIsReportedOnce) {
    Configured();
    LogReporterToParse* r = LogReporterToParse::instance();
    for (int i = 0; i < 5; ++i) {
        r->CaptureLog("NullReference", "at Board.Update", CrashLogType::Exception);
        // The same text and stack sent as an Error adds no post either, so these ten calls yield
        // one.
        r->CaptureLog("NullReference", "at Board.Update", CrashLogType::Error);
    }
    // Only the stack differs, and that is enough to make it a new report.
    r->CaptureLog("NullReference", "at Popup.Open", CrashLogType::Exception);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].body["ExceptionLog"], "Exception NullReference\nat Popup.Open");
}

TEST_F(LogReporterTest, BrokenUtf8IsReplacedAndChineseTextKept) {
    Configured();
    LogReporterToParse* r = LogReporterToParse::instance();
    r->CaptureLog("数据不可为空", "", CrashLogType::Exception);
    // The bytes ff and fe never occur in valid UTF-8. The space after them also ends the hex
    // escape, which would otherwise swallow the "b" of "bytes".
    r->CaptureLog(std::string("bad \xff\xfe bytes"), "", CrashLogType::Exception);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].body["ExceptionLog"], "Exception 数据不可为空\n");
    // Only the surviving tail is checked, which leaves the form of the replacement open.
    EXPECT_NE(posts[1].body["ExceptionLog"].get<std::string>().find("bytes"), std::string::npos);
}
