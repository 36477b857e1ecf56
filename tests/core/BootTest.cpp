#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BootFixture.h"
#include "core/CsvUtil.h"
#include "core/GlobalSetting.h"
#include "core/LaunchScaler.h"
#include "core/RuntimeHelper.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Camera.h"
#include "monetization/OrvikAdManager.h"
#include "screens/lobby/SceneFirstLoad.h"
#include "screens/lobby/SceneLobby.h"

namespace {

constexpr int kNow = 1709805600;  // the fixture's clock in Unix seconds

std::vector<std::string> BootSteps(const std::vector<std::string>& lines) {
    std::vector<std::string> steps;
    for (const auto& l : lines)
        if (l.rfind("Boot: ", 0) == 0) steps.push_back(l.substr(6));
    return steps;
}

}  // namespace

TEST_F(BootTest, FirstLoadSceneActivatesOnlyAfterTheOneSecondHold) {
    BootGame();
    ASSERT_NE(engine::SceneManager::GetSceneByName("Boot"), nullptr);
    engine::Engine::RunUntil([] { return engine::SceneManager::GetSceneByName("FirstLoadScene") != nullptr; }, 5.0);
    ASSERT_NE(engine::SceneManager::GetSceneByName("FirstLoadScene"), nullptr);
    // Activated on the first frame after the hold: never before 1 s, and no later than two
    // frames after it.
    EXPECT_GE(engine::Time::time(), 1.0f);
    EXPECT_LE(engine::Time::time(), 1.0f + 3.0f / 50.0f);
    // Single mode: the boot scene is gone.
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Boot"), nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(BootTest, FirstLoadStepsRunInOrderInOneFrame) {
    BootGame();
    ASSERT_TRUE(engine::Engine::RunUntil([] { return engine::SceneManager::GetSceneByName("Message") != nullptr; },
                                         10.0));
    const std::vector<std::string> expected = {
        "loading the boot scene",
        "logging on",
        "target frame rate 50",
        "main-thread queue ready",
        "flying reward box weights set",
        "CSV tables loaded",
        "network-time sync started",
        "configuration 1.2.0 (100200)",
        "first-load scene registered",
        "coin menu layer hidden",
        "language table loaded",
        "to the intro texts",
        "table-version check sent",
    };
    std::vector<std::string> steps = BootSteps(infos);
    ASSERT_GE(steps.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_TRUE(Info("InternetSyn"));
    // From "logging on" to the table-version check, all in the frame the scene started.
    int first = -1;
    for (size_t i = 0; i < infos.size(); ++i) {
        if (infos[i] == "Boot: logging on") first = infoFrames[i];
        if (first >= 0 && infos[i].rfind("Boot: ", 0) == 0) {
            EXPECT_EQ(infoFrames[i], first) << infos[i];
        }
        if (infos[i] == "Boot: table-version check sent") break;
    }
    EXPECT_GT(first, 50);
    // What the steps left behind.
    EXPECT_TRUE(RuntimeHelper::IsInitialized());
    EXPECT_FALSE(CsvUtil::GetAchievementIdListByCondition(101).empty());
    EXPECT_EQ(GlobalSetting::ConfigData.AppVersionNumber, 100200);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(BootTest, FirstStartGoesThroughTheIntroTextsToTheLobby) {
    BootGame();
    ASSERT_TRUE(engine::Engine::RunUntil(
        [] { return engine::SceneManager::GetSceneByName("Message") != nullptr && !Scenes()->IsLoadingScene; }, 10.0));
    // The intro scene has no scene root, so the type stays FirstLoad until the lobby.
    EXPECT_EQ(Scenes()->CurrentSceneType, SceneType::FirstLoad);
    // The story types out its four texts before the lobby loads.
    ASSERT_TRUE(engine::Engine::RunUntil(
        [] { return engine::SceneManager::GetSceneByName("Lobby") != nullptr && !Scenes()->IsLoadingScene; }, 60.0));
    EXPECT_EQ(Scenes()->CurrentSceneType, SceneType::Lobby);
    // The story's scene, camera and all, is gone once the lobby shows: its camera would draw
    // every later scene at its own scale.
    EXPECT_TRUE(engine::Engine::RunUntil([] { return engine::SceneManager::GetSceneByName("Message") == nullptr; }, 1.0));
    for (engine::Camera* cam : engine::Camera::allCameras()) EXPECT_NE(cam->gameObject()->name(), "MessageCamera");
    EXPECT_TRUE(engine::EncryptedPrefs::GetBool("IsDoneMessage", false));
    // The first-load scene's root is gone, its managers stay.
    EXPECT_EQ(engine::Object::FindObjectOfType<SceneFirstLoad>(true), nullptr);
    EXPECT_NE(engine::SceneManager::GetSceneByName("FirstLoadScene"), nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(BootTest, LaterStartsGoStraightToTheLobby) {
    engine::EncryptedPrefs::SetBool("IsDoneMessage", true);
    ASSERT_TRUE(BootTo(SceneType::Lobby));
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Message"), nullptr);
    EXPECT_TRUE(Info("Boot: to the lobby"));
    ASSERT_TRUE(Scenes()->CurrentScene);
    EXPECT_NE(dynamic_cast<SceneLobby*>(Scenes()->CurrentScene.Get()), nullptr);
    // The ad manager sets 30 when the first-load scene creates it; the lobby's 50 comes after.
    ASSERT_NE(OrvikAdManager::instance.Get(), nullptr);
    EXPECT_EQ(OrvikAdManager::instance->targetFrameRate, 30);
    EXPECT_EQ(engine::Time::targetFrameRate(), 50);
}

TEST_F(BootTest, LastLoginTimeAndTheDailyStatus) {
    struct Row {
        const char* what;
        int storedInt;          // 0: nothing stored as int
        const char* storedText; // stored as text instead (another feature's date)
        bool dailyStatus;
    };
    const Row rows[] = {
        {"first start", 0, nullptr, false},
        {"earlier today", kNow - 3600, nullptr, false},
        {"yesterday", kNow - 86400, nullptr, true},
        {"a date text under the key", 0, "2024-03-06", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Restart();
        infos.clear();
        engine::PlayerPrefs::DeleteAll();
        engine::EncryptedPrefs::SetBool("IsDoneMessage", true);
        if (r.storedInt) engine::PlayerPrefs::SetInt("LastLoginTime", r.storedInt);
        if (r.storedText) engine::PlayerPrefs::SetString("LastLoginTime", r.storedText);
        ASSERT_TRUE(BootTo(SceneType::Lobby));
        EXPECT_EQ(Info("daily player status"), r.dailyStatus);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("LastLoginTime", -1), kNow);
        EXPECT_EQ(engine::PlayerPrefs::GetString("SessionStartDateTime", ""), "2024-03-07 10:00:00");
    }
}

TEST(LaunchScalerTest, MatchesWidthOnlyWhenWiderThanTwoToThree) {
    struct Row {
        int w, h;
        float match;
    };
    const Row rows[] = {{1080, 1920, 1.0f}, {640, 1136, 1.0f}, {1920, 1080, 0.0f},
                        {1000, 1500, 1.0f}, {1001, 1500, 0.0f}, {768, 1024, 0.0f}};
    for (const Row& r : rows) EXPECT_EQ(LaunchScaler::MatchFor(r.w, r.h), r.match) << r.w << "x" << r.h;
}
