/*
 * Checks when the game schedules its four daily notifications, with which contents, and under
 * which permissions. Pausing the app schedules them through the installed plugin and resuming
 * clears those on display; both the device's permission and the player's own switch must be on.
 * The fake plugin records calls and keeps the schedule by id, and one test uses the Java plugin
 * over a fake bridge to see the raw arguments. The clock is set by hand, since the delays are
 * counted from the current time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/Application.h"
#include "engine/Random.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/LocalPush.h"
#include "sdk/JavaBridge.h"
#include "sdk/LocalNotificationSdk.h"
#include "tests/core/StoreFixture.h"
#include "screens/popups/PopupSetting.h"

namespace {

class LocalPushTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // A fixed seed makes the choice of texts the same in every run.
        engine::Random::InitState(7);
        plugin = std::make_shared<sdk::FakeLocalNotificationSdk>();
        // Installed before the manager is created, because the manager already clears
        // notifications when it is made.
        sdk::LocalNotificationSdk::Install(plugin);
        IOSLocalPushManager::isDevicePushEnabled = false;
        manager = IOSLocalPushManager::Create();
    }
    void TearDown() override {
        // A failed assertion can leave a test while the app is still paused, and that state would
        // reach the next one.
        if (engine::Application::isPaused()) engine::Application::SetPaused(false);
        sdk::LocalNotificationSdk::Install(nullptr);
        IOSLocalPushManager::isDevicePushEnabled = false;
        StoreTest::TearDown();
    }
    // Local time of the fixture's day (UTC+0).
    static void ClockAt(int h, int m, int s) {
        engine::DateTime::SetClock(engine::DateTime(2024, 3, 7, h, m, s, 0, engine::DateTimeKind::Utc).ToUnixSeconds() *
                                   1000LL);
    }
    // One full round: the pause may schedule, the resume clears.
    void Pause() {
        engine::Application::SetPaused(true);
        engine::Application::SetPaused(false);
    }

    std::shared_ptr<sdk::FakeLocalNotificationSdk> plugin;
    IOSLocalPushManager* manager = nullptr;
};

}  // namespace

TEST_F(LocalPushTest, DelaysToTheFourDailySlots) {
    IOSLocalPushManager::AuthorizationBack("1");  // first answer: the switch follows it
    ASSERT_TRUE(PopupSetting::IsLocalPushEnabled());
    // The slots are 9:00, 13:00, 19:00 and 22:00. From 8:59:30 it is 30 s to the first and 4 h 30
    // s, or 14430 s, to the second. At 9:00:00 sharp the first slot counts as past and waits a
    // full day, 86400 s. At 23:00 all four fall on the next day, the first after 10 h, or 36000 s.
    struct Case {
        int h, m, s;
        int64_t delays[4];
    } cases[] = {
        {8, 59, 30, {30, 14430, 36030, 46830}},
        {9, 0, 0, {86400, 14400, 36000, 46800}},
        {23, 0, 0, {36000, 50400, 72000, 82800}},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the four entries below belong to this pause.
        plugin->scheduled.clear();
        ClockAt(c.h, c.m, c.s);
        engine::Application::SetPaused(true);
        ASSERT_EQ(plugin->scheduled.size(), 4u);
        for (int k = 1; k <= 4; ++k) {
            const sdk::RepeatingNotification& n = plugin->scheduled.at(k);
            EXPECT_EQ(n.delayMs, c.delays[k - 1] * 1000) << c.h << ":" << c.m << " slot " << k;
            EXPECT_EQ(n.repeatMs, 86400000);
        }
        engine::Application::SetPaused(false);
    }
}

TEST_F(LocalPushTest, FourDifferentTextsAsTitleAndBody) {
    IOSLocalPushManager::AuthorizationBack("1");
    manager->CreatePushMessage();
    std::set<std::string> texts;
    for (const auto& [id, n] : plugin->scheduled) {
        EXPECT_FALSE(n.title.empty());
        EXPECT_EQ(n.title, n.message);
        EXPECT_EQ(n.ticker, n.message);
        EXPECT_EQ(n.soundName, "boing");
        EXPECT_EQ(n.channel, "default");
        // Red, green and blue packed into one number: 255, 68 and 68 give 0xFF4444.
        EXPECT_EQ(n.bgColor, 255 * 65536 + 68 * 256 + 68);
        texts.insert(n.title);
    }
    // A set drops duplicates, so four entries mean that no text was used twice.
    EXPECT_EQ(texts.size(), 4u);
}

TEST_F(LocalPushTest, PermissionAndSwitchRules) {
    // A fresh install's first answer "0" switches the game's setting off.
    IOSLocalPushManager::AuthorizationBack("0");
    EXPECT_FALSE(PopupSetting::IsLocalPushEnabled());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IS_FIRST_INSTALL"), 1);
    // A later "1" allows the device but leaves the setting alone: nothing at pause.
    IOSLocalPushManager::AuthorizationBack("1");
    EXPECT_TRUE(IOSLocalPushManager::isDevicePushEnabled);
    EXPECT_FALSE(PopupSetting::IsLocalPushEnabled());
    Pause();
    EXPECT_TRUE(plugin->calls.empty());
    // Once the player switches it on, a pause schedules.
    PopupSetting::SwitchOnLocalPush(true);
    Pause();
    // The list of calls keeps growing, so a count that is still 4 after the last pause below shows
    // that it scheduled nothing.
    EXPECT_EQ(plugin->calls.size(), 4u);
    // The device withdrawing the permission stops scheduling.
    IOSLocalPushManager::AuthorizationBack("0");
    EXPECT_TRUE(PopupSetting::IsLocalPushEnabled());
    Pause();
    EXPECT_EQ(plugin->calls.size(), 4u);
}

TEST_F(LocalPushTest, ResumeClearsOnlyWhatIsShown) {
    IOSLocalPushManager::AuthorizationBack("1");
    const int clearsAtStart = plugin->clears;  // the manager clears when it is made
    EXPECT_EQ(clearsAtStart, 1);
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    EXPECT_EQ(plugin->clears, clearsAtStart + 1);
    // Clearing what is on display must not cancel the four repeating entries.
    EXPECT_EQ(plugin->scheduled.size(), 4u);  // the schedule stays with the plugin
}

TEST_F(LocalPushTest, WithoutThePluginNothingHappens) {
    sdk::LocalNotificationSdk::Install(nullptr);
    IOSLocalPushManager::AuthorizationBack("1");
    Pause();
    // The fixture still holds the fake after it was uninstalled, so its record can be read.
    EXPECT_TRUE(plugin->calls.empty());
}

TEST_F(LocalPushTest, TheJavaPluginGetsTheSixteenValuesInOrder) {
    auto bridge = std::make_shared<sdk::FakeJavaBridge>();
    sdk::JavaBridge::Install(bridge);
    // The manager was made with the fake in place, yet its next calls go to this plugin: it looks
    // up the installed one when it needs it.
    sdk::LocalNotificationSdk::Install(std::make_shared<sdk::JavaLocalNotificationSdk>("com.example.Notify"));
    ClockAt(8, 59, 30);
    IOSLocalPushManager::AuthorizationBack("1");
    manager->CreatePushMessage();
    const auto calls = bridge->CallsOf("com.example.Notify", "SetRepeatingNotification");
    ASSERT_EQ(calls.size(), 4u);
    const sdk::JavaArgs& a = calls[0].args;
    ASSERT_EQ(a.size(), 16u);
    EXPECT_EQ(std::get<int32_t>(a[0]), 1);
    // 30 seconds to nine o'clock, in milliseconds.
    EXPECT_EQ(std::get<int64_t>(a[1]), 30000);
    EXPECT_EQ(std::get<std::string>(a[2]), std::get<std::string>(a[3]));
    EXPECT_EQ(std::get<int64_t>(a[5]), 86400000);
    EXPECT_EQ(std::get<std::string>(a[7]), "boing");
    // An empty variant stands for a Java null.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(a[10]));  // no big icon
    EXPECT_EQ(std::get<std::string>(a[11]), "notify_icon_small");
    EXPECT_EQ(std::get<int32_t>(a[12]), 0xFF4444);
    EXPECT_EQ(std::get<std::string>(a[14]), "default");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(a[15]));  // no actions
    manager->CleanNotification();
    EXPECT_EQ(bridge->CallsOf("com.example.Notify", "ClearShowingNotifications").size(), 1u);
    // A plugin class the bridge cannot reach changes nothing and throws nothing.
    bridge->SetThrows("com.example.Notify", "SetRepeatingNotification", "ClassNotFoundException");
    manager->CreatePushMessage();
    sdk::JavaBridge::Install(nullptr);
}

TEST_F(LocalPushTest, TheSwitchIsOneStoredKeyThatIsOffUntilSet) {
    EXPECT_FALSE(LocalPush::IsLocalPushEnabled()) << "off on a fresh install";
    struct Case {
        int stored;
        bool on;
    } cases[] = {{1, true}, {0, false}, {2, false}};
    for (const auto& c : cases) {
        engine::PlayerPrefs::SetInt("LOCAL_PUSH_ENABLED", c.stored);
        EXPECT_EQ(LocalPush::IsLocalPushEnabled(), c.on) << c.stored;
        EXPECT_EQ(PopupSetting::IsLocalPushEnabled(), c.on) << "the popup reads the same switch";
    }
    // The popup's switch lands under the same key and outlives the store being reopened.
    PopupSetting::SwitchOnLocalPush(true);
    // Closing makes the next read come from storage, not from values held in memory.
    engine::PlayerPrefs::Close();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LOCAL_PUSH_ENABLED", 0), 1);
    LocalPush::SwitchOnLocalPush(false);
    EXPECT_FALSE(PopupSetting::IsLocalPushEnabled());
}
