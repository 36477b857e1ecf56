/*
 * Checks that the device id and push-setting calls reach the right Java classes, and that they
 * fail softly when there is no Java runtime. The installed bridge is shared by the whole process,
 * so each test installs its own and the teardown takes it out.
 */
#include "core/DeviceID.h"

#include "sdk/JavaBridge.h"
#include "tests/core/StoreFixture.h"

namespace {

class DeviceIDTest : public StoreTest {
protected:
    void TearDown() override {
        sdk::JavaBridge::Install(nullptr);
        StoreTest::TearDown();
    }
};

TEST_F(DeviceIDTest, WithoutAJavaRuntimeEveryCallFailsQuietly) {
    sdk::JavaBridge::Install(std::make_shared<sdk::NullJavaBridge>());
    EXPECT_EQ(DeviceID::Get(), "");
    DeviceID::UpdatePushEnabled();
    DeviceID::OpenPushSetting();
    DeviceID::SetSwitchOpen(true);
    // Four calls are made, yet exactly three error lines are expected.
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(DeviceIDTest, CallsTheAppsJavaClasses) {
    auto java = std::make_shared<sdk::FakeJavaBridge>();
    auto activity = java->New("android.app.Activity");
    java->SetStaticField(sdk::JavaBridge::PlayerClass, "currentActivity", activity);
    // Gives the id just when the sole argument is the very object published as currentActivity, so
    // a wrong context shows up in the returned text.
    java->SetStatic(DeviceID::AndroidIdClass, "GetID", [activity](const sdk::JavaArgs& args) {
        bool same = args.size() == 1 && std::holds_alternative<sdk::JavaObjectPtr>(args[0]) &&
                    std::get<sdk::JavaObjectPtr>(args[0]) == activity;
        return sdk::JavaValue(std::string(same ? "a1b2c3" : "wrong activity"));
    });
    sdk::JavaBridge::Install(java);
    EXPECT_EQ(DeviceID::Get(), "a1b2c3");
    DeviceID::UpdatePushEnabled();
    DeviceID::OpenPushSetting();
    EXPECT_EQ(java->CallsOf(DeviceID::VersionConfigClass, "CheckPushEnabled").size(), 1u);
    EXPECT_EQ(java->CallsOf(DeviceID::VersionConfigClass, "ClickPushSetting").size(), 1u);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
