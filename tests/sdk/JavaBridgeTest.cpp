/*
 * Exercises calls from C++ into Java against a fake that answers from scripts. A test scripts
 * fields and methods on the fake, installs it, calls through JavaBridge::Current or an object made
 * by New, and reads the recorded calls back with Calls or CallsOf. Proxy callbacks and delivered
 * messages run the other way and wait in the queue until FrameHooks::Run. The installed bridge and
 * the message receiver are static, so TearDown resets both.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/FrameHooks.h"
#include "engine/Log.h"
#include "sdk/JavaBridge.h"

using sdk::FakeJavaBridge;
using sdk::JavaArgs;
using sdk::JavaBridge;
using sdk::JavaException;
using sdk::JavaObjectPtr;
using sdk::JavaValue;

namespace {

class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        // The fake is made here but not installed, so a test can script it first and the null
        // bridge can be tested without it.
        fake_ = std::make_shared<FakeJavaBridge>();
    }
    void TearDown() override {
        JavaBridge::Install(nullptr);
        JavaBridge::SetMessageReceiver({});
    }
    std::shared_ptr<FakeJavaBridge> fake_;
};

constexpr const char* kAndroidId = "com.brindo.GetAID.AndroidID";
constexpr const char* kVersionConfig = "com.tamblewick.config.VersionConfig";

}  // namespace

TEST_F(JavaBridgeTest, TheNullBridgeIsNeverReadyAndEveryCallFails) {
    JavaBridge& java = JavaBridge::Current();
    EXPECT_FALSE(java.IsReady());
    // Even a call without a result throws when no bridge is installed, whereas the installed fake
    // accepts such a call without a script.
    EXPECT_THROW(java.CallStatic<void>(kVersionConfig, "ClickPushSetting"), JavaException);
    EXPECT_THROW(java.GetStatic<int>("android.os.Build$VERSION", "SDK_INT"), JavaException);
    EXPECT_THROW(java.New("any.Class"), JavaException);
}

TEST_F(JavaBridgeTest, StaticCallsAnswerScriptedValuesAndAreRecorded) {
    // The fake can make objects before it is installed. The field then holds this object, and the
    // test passes it on as an argument after reading it back.
    fake_->SetStaticField(JavaBridge::PlayerClass, "currentActivity",
                          JavaValue(fake_->New("android.app.Activity")));
    // The answer is built from the argument, so the expected "id-of-android.app.Activity" shows
    // that the activity reached the script with its class name intact.
    fake_->SetStatic(kAndroidId, "GetID", [](const JavaArgs& args) -> JavaValue {
        auto activity = std::get<JavaObjectPtr>(args.at(0));
        return std::string("id-of-") + activity->className();
    });
    fake_->SetStaticField("android.os.Build$VERSION", "SDK_INT", 33);
    JavaBridge::Install(fake_);
    JavaBridge& java = JavaBridge::Current();
    EXPECT_TRUE(java.IsReady());

    auto activity = java.GetStatic<JavaObjectPtr>(JavaBridge::PlayerClass, "currentActivity");
    EXPECT_EQ(java.CallStatic<std::string>(kAndroidId, "GetID", activity), "id-of-android.app.Activity");
    EXPECT_EQ(java.GetStatic<int>("android.os.Build$VERSION", "SDK_INT"), 33);
    EXPECT_EQ(java.GetStatic<int64_t>("android.os.Build$VERSION", "SDK_INT"), 33) << "int widens to long";
    // Neither method has a script; called without a result type they succeed and are still
    // recorded.
    java.CallStatic(kVersionConfig, "CheckPushEnabled");
    java.CallStatic(kVersionConfig, "ClickPushSetting");

    auto calls = fake_->CallsOf(kAndroidId, "GetID");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), 1u);
    EXPECT_EQ(std::get<JavaObjectPtr>(calls[0].args[0]), activity);
    EXPECT_EQ(fake_->CallsOf(kVersionConfig, "ClickPushSetting").size(), 1u);
    EXPECT_EQ(fake_->CallsOf(kVersionConfig, "CheckPushEnabled").size(), 1u);
}

TEST_F(JavaBridgeTest, ArgumentsKeepTheirJavaTypes) {
    JavaBridge::Install(fake_);
    std::string text = "state";
    // The value 86400000 would fit in 32 bits, so its slot shows that the argument's type decides,
    // not its size. A string literal converts to bool by a built-in conversion, so "x" also checks
    // that it is stored as text and not as true. The null pointer is held as monostate.
    JavaBridge::Current().CallStatic("c.C", "m", 1, int64_t{86400000}, 2.5f, 0.5, true, "x", text, nullptr);
    const auto& args = fake_->Calls().back().args;
    ASSERT_EQ(args.size(), 8u);
    EXPECT_EQ(std::get<int32_t>(args[0]), 1);
    EXPECT_EQ(std::get<int64_t>(args[1]), 86400000);
    EXPECT_EQ(std::get<float>(args[2]), 2.5f);
    EXPECT_EQ(std::get<double>(args[3]), 0.5);
    EXPECT_TRUE(std::get<bool>(args[4]));
    EXPECT_EQ(std::get<std::string>(args[5]), "x");
    EXPECT_EQ(std::get<std::string>(args[6]), "state");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(args[7]));
}

TEST_F(JavaBridgeTest, FailuresPassOnToTheCaller) {
    fake_->SetStatic("c.C", "text", std::string("not a number"));
    fake_->SetThrows("c.C", "boom", "java.lang.IllegalStateException");
    JavaBridge::Install(fake_);
    JavaBridge& java = JavaBridge::Current();
    EXPECT_THROW(java.CallStatic<int>("c.C", "text"), JavaException) << "answer of another type";
    EXPECT_THROW(java.CallStatic<bool>("c.C", "unscripted"), JavaException) << "no answer for a typed call";
    EXPECT_NO_THROW(java.CallStatic("c.C", "unscripted")) << "a void call needs no answer";
    // A plain try is used because the text is checked too: what() must carry the class name given
    // to SetThrows. FAIL covers the case in which nothing is thrown.
    try {
        java.CallStatic("c.C", "boom");
        FAIL() << "expected a Java exception";
    } catch (const JavaException& e) {
        EXPECT_STREQ(e.what(), "java.lang.IllegalStateException");
    }
    // A field without a scripted value throws instead of reading as 0.
    EXPECT_THROW(java.GetStatic<int>("c.C", "noField"), JavaException);
}

TEST_F(JavaBridgeTest, ObjectsCallScriptedInstanceMethods) {
    // Scripts belong to a class name and a method, not to one object: this one is set before the
    // object exists, and the object made by New below answers from it.
    fake_->SetMethod("wx.Bridge", "isWXAppInstalled",
                     [](sdk::JavaObject&, const JavaArgs&) { return JavaValue(true); });
    JavaBridge::Install(fake_);
    auto bridge = JavaBridge::Current().New("wx.Bridge", std::string("activity"));
    ASSERT_TRUE(bridge);
    EXPECT_EQ(bridge->className(), "wx.Bridge");
    EXPECT_TRUE(bridge->Call<bool>("isWXAppInstalled"));
    bridge->Call("setDebug", false);
    EXPECT_EQ(fake_->CallsOf("wx.Bridge", "setDebug").size(), 1u);
    EXPECT_EQ(fake_->CallsOf("wx.Bridge", "").size(), 1u) << "the New call";
}

TEST_F(JavaBridgeTest, ProxyCallbacksAndMessagesArriveOnTheMainThreadQueue) {
    struct Listener : sdk::JavaProxy {
        Listener() : JavaProxy("wx.WechatListener") {}
        std::vector<std::string> got;
    };
    auto listener = std::make_shared<Listener>();
    // The handler captures the local pointer by reference, so the listener does not own itself
    // through its own handler. In return, the handler may only run while this test's scope is
    // alive.
    listener->On("onLoginSuccess", [&](const JavaArgs& a) {
        listener->got.push_back("ok:" + std::get<std::string>(a.at(0)));
        return JavaValue{};
    });
    // The scripted login calls the proxy while bridge->Call is still running. That got is empty
    // right after the call shows that CallProxy queues the handler. This lambda holds the listener
    // by value, which keeps it alive as long as the script.
    fake_->SetMethod("wx.Bridge", "login", [listener](sdk::JavaObject&, const JavaArgs&) {
        FakeJavaBridge::CallProxy(listener, "onLoginSuccess", {std::string("code-1")});
        return JavaValue{};
    });
    JavaBridge::Install(fake_);
    auto bridge = JavaBridge::Current().New("wx.Bridge");
    bridge->Call("initialize", "app", "secret", listener);
    // The proxy follows "app" and "secret", so it is recorded as argument 2.
    EXPECT_EQ(std::get<sdk::JavaProxyPtr>(fake_->CallsOf("wx.Bridge", "initialize").at(0).args.at(2)),
              listener);
    bridge->Call("login", "state-1");
    EXPECT_TRUE(listener->got.empty()) << "not inside the call";
    engine::FrameHooks::Run();
    EXPECT_EQ(listener->got, std::vector<std::string>{"ok:code-1"});

    std::vector<std::string> messages;
    // This receiver is not registered for one object; the object's name arrives as its first
    // argument, which is how the expected text gets its part before the dot.
    JavaBridge::SetMessageReceiver(
        [&](const std::string& object, const std::string& method, const std::string& text) {
            messages.push_back(object + "." + method + "(" + text + ")");
        });
    JavaBridge::Deliver("IOSLocalPushManager", "AuthorizationBack", "1");
    EXPECT_TRUE(messages.empty());
    engine::FrameHooks::Run();
    EXPECT_EQ(messages, std::vector<std::string>{"IOSLocalPushManager.AuthorizationBack(1)"});
}
