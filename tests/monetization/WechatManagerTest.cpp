/*
 * Runs the WeChat login, account bind, sharing and installed check over a fake Java bridge, with
 * the bind request to the server caught by the fixture. A login goes from CheckBind to a bridge
 * call carrying a random state, then through the listener's answer to stored user info, then to a
 * bind request, and its reply decides whether the waiting callback runs. The tests play both outer
 * sides: JavaSays speaks for the phone, and the stored done function speaks for the server. The
 * manager keeps its state in statics, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/HttpHelper.h"
#include "engine/GameObject.h"
#include "engine/platform/Settings.h"
#include "monetization/WechatManager.h"
#include "sdk/JavaBridge.h"
#include "tests/core/StoreFixture.h"

namespace {

using sdk::FakeJavaBridge;

// A bind request that was caught instead of sent. Holding on to done lets a test choose when the
// server answers and with what, and check the state in between.
struct BindCall {
    std::string unionId, name, head, openId;
    std::function<void(bool, int)> done;
};

class WechatTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        WechatManager::ResetState();
        // Stores each request and answers nothing, so a bind stays open until the test calls done.
        WechatManager::sendBindRequest = [this](const std::string& u, const std::string& n, const std::string& h,
                                                const std::string& o, std::function<void(bool, int)> done) {
            binds.push_back({u, n, h, o, std::move(done)});
        };
    }
    void TearDown() override {
        WechatManager::ResetState();
        // The hook captures this fixture and must not outlive it.
        WechatManager::sendBindRequest = nullptr;
        sdk::JavaBridge::Install(nullptr);
        engine::Settings::Set("wechat.appId", "");
        engine::Settings::Set("wechat.secret", "");
        StoreTest::TearDown();
    }
    // A phone: settings with an app id and secret, a bridge that has WeChat installed.
    WechatManager* Phone(bool installed = true) {
        // The settings and the bridge must be ready before the component is added, because adding
        // it initialises the bridge at once; the tests look for that call without running a frame.
        engine::Settings::Set("wechat.appId", "wx-app-id-setting");
        engine::Settings::Set("wechat.secret", "wx-secret-setting");
        bridge = std::make_shared<FakeJavaBridge>();
        bridge->SetStaticField(sdk::JavaBridge::PlayerClass, "currentActivity",
                               sdk::JavaValue(bridge->New("android.app.Activity")));
        bridge->SetMethod(WechatAndroid::BridgeClass, "isWXAppInstalled",
                          [installed](sdk::JavaObject&, const sdk::JavaArgs&) { return sdk::JavaValue(installed); });
        sdk::JavaBridge::Install(bridge);
        return engine::GameObject::Create("WechatManager")->AddComponent<WechatManager>();
    }
    std::vector<FakeJavaBridge::Call> BridgeCalls(const std::string& method) const {
        return bridge->CallsOf(WechatAndroid::BridgeClass, method);
    }
    // The listener is the third argument the manager passed to initialize. If that call never
    // happened the result is null, so a test using JavaSays needs Phone() first.
    sdk::JavaProxyPtr Listener() const {
        auto init = BridgeCalls("initialize");
        return init.empty() ? nullptr : std::get<sdk::JavaProxyPtr>(init.front().args.at(2));
    }
    // Delivers a listener callback as the phone would. The frames give the manager time to pick
    // the message up and act on it before the test looks.
    void JavaSays(const std::string& method, const std::string& text) {
        FakeJavaBridge::CallProxy(Listener(), method, {sdk::JavaValue(text)});
        Frame();
        Frame();
    }

    std::shared_ptr<FakeJavaBridge> bridge;
    std::vector<BindCall> binds;
};

// Holds all four members a login needs; the test of incomplete info leaves out openId.
const char* kInfo = R"({"name":"Ann","unionId":"u-1","headImageUrl":"https://img.example/a.png","openId":"o-1"})";

}  // namespace

TEST_F(WechatTest, OnTheDesktopWechatIsNotInstalledAndBindDoesNothing) {
    engine::GameObject::Create("WechatManager")->AddComponent<WechatManager>();
    EXPECT_TRUE(Logged("数据不可为空"));  // the shipped settings hold no app id
    EXPECT_FALSE(WechatManager::IsWXAppInstalled());
    bool ran = false;
    WechatManager::CheckBind([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(WechatManager::PendingState().empty());
    // With an app id but no Java runtime the bridge stays uninitialised, quietly.
    errors.clear();
    // The error log was emptied just above, so the last check concerns the second manager alone.
    engine::Settings::Set("wechat.appId", "a");
    engine::Settings::Set("wechat.secret", "s");
    engine::GameObject::Create("WechatManager")->AddComponent<WechatManager>();
    EXPECT_FALSE(WechatManager::isWechatInit);
    EXPECT_TRUE(errors.empty());
}

TEST_F(WechatTest, TheBridgeIsInitialisedWithTheSettings) {
    Phone();
    ASSERT_EQ(BridgeCalls("initialize").size(), 1u);
    // A copy on purpose: BridgeCalls returns a temporary vector, and a reference into it would
    // dangle after this line.
    const sdk::JavaArgs args = BridgeCalls("initialize").front().args;
    EXPECT_EQ(std::get<std::string>(args.at(0)), "wx-app-id-setting");
    EXPECT_EQ(std::get<std::string>(args.at(1)), "wx-secret-setting");
    EXPECT_TRUE(WechatManager::isWechatInit);
    EXPECT_TRUE(WechatManager::IsWXAppInstalled());
}

TEST_F(WechatTest, ABoundAccountRunsTheCallbackAtOnce) {
    Phone();
    // With an account already stored there is nothing to ask the phone, so the callback must run
    // inside CheckBind and no login may be sent.
    WechatManager::SetUserInfo("u", "n", "h", "o");
    int ran = 0;
    WechatManager::CheckBind([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(BridgeCalls("login").empty());
}

TEST_F(WechatTest, EveryLoginCarriesAFreshRandomState) {
    Phone();
    std::set<std::string> states;
    for (int i = 0; i < 3; ++i) {
        WechatManager::CheckBind([] {});
        // Each CheckBind replaces the pending state, so it is read in every pass; a set of size 3
        // then proves that none was repeated.
        states.insert(WechatManager::PendingState());
    }
    ASSERT_EQ(BridgeCalls("login").size(), 3u);
    EXPECT_EQ(states.size(), 3u);
    // The state sent with the last login must be the one kept for comparison, or no answer could
    // ever match.
    EXPECT_EQ(std::get<std::string>(BridgeCalls("login").back().args.at(0)), WechatManager::PendingState());
    EXPECT_EQ(WechatManager::PendingState().size(), 32u);
}

TEST_F(WechatTest, TheCallbackRunsOnlyAfterTheBindReplySucceeds) {
    Phone();
    int ran = 0;
    WechatManager::CheckBind([&] { ++ran; });
    // A successful login stores the user info and sends one bind request, but the callback still
    // waits for the server.
    JavaSays("onLoginSuccess", kInfo);
    EXPECT_EQ(WechatManager::GetUserName(), "Ann");
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(binds[0].openId, "o-1");
    EXPECT_EQ(ran, 0);
    binds[0].done(false, 0);  // a failed bind keeps the callback waiting
    EXPECT_EQ(ran, 0);
    // CheckBind is not called again: the callback from the first call is still the one waiting,
    // and the second login sends a second request.
    JavaSays("onLoginSuccess", kInfo);
    ASSERT_EQ(binds.size(), 2u);
    // The status is 1 here, so it is the true flag that counts as success and not a status of 0.
    binds[1].done(true, 1);
    EXPECT_EQ(ran, 1);
}

TEST_F(WechatTest, ARefusedBindClearsTheAccount) {
    Phone();
    WechatManager::CheckBind([] {});
    JavaSays("onLoginSuccess", kInfo);
    ASSERT_EQ(binds.size(), 1u);
    // Unlike the failure with status 0 in the test above, -5 makes the manager forget the stored
    // account, so the union id is empty again.
    binds[0].done(false, -5);
    EXPECT_FALSE(WechatManager::WechatIsEffect());
    EXPECT_TRUE(WechatManager::GetUnionID().empty());
}

TEST_F(WechatTest, LoginInfoLackingAMemberStoresNothing) {
    Phone();
    int ran = 0;
    WechatManager::CheckBind([&] { ++ran; });
    // The member openId is missing, and the info is taken whole or not at all: even the name that
    // was present must not be stored.
    JavaSays("onLoginSuccess", R"({"name":"Ann","unionId":"u-1","headImageUrl":"h"})");
    JavaSays("onLoginFailed", "cancelled");
    EXPECT_TRUE(WechatManager::GetUserName().empty());
    EXPECT_TRUE(binds.empty());
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(Logged("cancelled"));
}

TEST_F(WechatTest, TheOAuthAnswerMustCarryThePendingStateOnce) {
    WechatManager* m = Phone();
    WechatManager::CheckBind([] {});
    const std::string state = WechatManager::PendingState();
    // The cases build on each other, so their order matters. The first two answers are refused
    // without using up the state, which is why the third gets as far as the empty code; the fourth
    // then fails although its state is the right one.
    struct Case {
        std::string message;
        const char* logged;
    } cases[] = {
        {"code-1,not-our-state", "Stste Error"},
        {"code-1", "Stste Error"},
        {"," + state, "Code Empty Error"},   // right state, empty code: the state is used up
        {"code-1," + state, "Stste Error"},  // a second answer with the same state
    };
    for (const auto& c : cases) {
        // Empties the log so that a message from the previous case cannot satisfy this one.
        errors.clear();
        m->OnLoginRequestSuccess(c.message);
        EXPECT_TRUE(Logged(c.logged)) << c.message;
    }
    EXPECT_TRUE(HttpHelper::poolItemList.empty());  // no token request went out
}

TEST_F(WechatTest, SharesNeedWechatInstalled) {
    Phone(true);
    WechatManager::RequestForShareText(0, "hello");
    ASSERT_EQ(BridgeCalls("shareText").size(), 1u);
    ASSERT_EQ(BridgeCalls("shareWebpage").size(), 1u);  // the invite page follows the text
    EXPECT_EQ(std::get<std::string>(BridgeCalls("shareText").front().args.at(1)), "hello");
    // Drops the calls of the first share, so the empty lists below speak for the second round
    // alone.
    bridge->ClearCalls();
    // Changing the bridge's answer is enough, without a new manager: the installed check is made
    // again when a share is asked for.
    bridge->SetMethod(WechatAndroid::BridgeClass, "isWXAppInstalled",
                      [](sdk::JavaObject&, const sdk::JavaArgs&) { return sdk::JavaValue(false); });
    WechatManager::RequestForShareText(0, "hello");
    WechatManager::RequestShareWebWithPublic();
    EXPECT_TRUE(BridgeCalls("shareText").empty());
    EXPECT_TRUE(BridgeCalls("shareWebpage").empty());
}

TEST_F(WechatTest, InstalledCheckMessage) {
    WechatManager* m = Phone();
    // Just "1" means installed. It appears again after "true" so that the flag is seen to go both
    // ways, and the empty text must clear it.
    const std::pair<const char*, bool> cases[] = {{"1", true}, {"0", false}, {"true", false}, {"1", true}, {"", false}};
    for (const auto& [text, installed] : cases) {
        EXPECT_TRUE(m->ReceiveMessage("OnCheckInstalled", text));
        EXPECT_EQ(WechatManager::isWechatInstalled, installed) << text;
    }
    // The return value tells whether the method name is known, whatever the text says; "0" above
    // was also answered with true.
    EXPECT_FALSE(m->ReceiveMessage("OnSomethingElse", "x"));
}
