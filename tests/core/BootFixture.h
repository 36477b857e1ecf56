#pragma once
// The game's scenes registered on a clean engine, with fresh stores, the shipped data and a
// fixed clock (2024-03-07 10:00:00, UTC+0). Records the boot's information lines.
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "StoreFixture.h"
#include "app/BootGame.h"
#include "core/SceneControlManager.h"
#include "core/UISceneLoading.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/platform/EncryptedPrefs.h"
#include "engine/platform/Settings.h"
#include "tools/reward-server/RewardServer.h"

class BootTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The boot starts the network-time sync and the reward session: no time servers, and
        // the session talks to the suite's own reward server on loopback.
        for (const char* key : kIsolatedSettings) saved_.push_back(engine::Settings::Get(key));
        engine::Settings::Set("networkTime.hosts", engine::Json::array());
        engine::Settings::Set("reward.isOfficial", false);
        engine::Settings::Set("reward.testServerListHost", "127.0.0.1:" + std::to_string(server_->Port()));
        engine::Settings::Set("reward.encryptPassword", kServerPassword);
        // The boot's lines come from the main thread; the reward server logs from its own.
        infoListener_ = engine::Log::AddListener([this, main = std::this_thread::get_id()](
                                                     engine::LogLevel level, const std::string& line) {
            if (level != engine::LogLevel::Info || std::this_thread::get_id() != main) return;
            infos.push_back(line);
            infoFrames.push_back(engine::Time::frameCount());
        });
    }
    void TearDown() override {
        engine::Log::RemoveListener(infoListener_);
        for (size_t i = 0; i < saved_.size(); ++i)
            if (saved_[i]) engine::Settings::Set(kIsolatedSettings[i], *saved_[i]);
        saved_.clear();
        StoreTest::TearDown();
    }

    static SceneControlManager* Scenes() { return SceneControlManager::Instance(); }

    // Boots and runs until the first switch has ended in `type`.
    bool BootTo(SceneType type, double limitSeconds = 10.0) {
        BootGame();
        return engine::Engine::RunUntil(
            [type] {
                auto* m = SceneControlManager::instance.Get();
                return m && m->CurrentSceneType == type && !m->IsLoadingScene;
            },
            limitSeconds);
    }
    static bool WaitSwitchEnd(double limitSeconds = 10.0) {
        return engine::Engine::RunUntil([] { return !SceneControlManager::Instance()->IsLoadingScene; },
                                        limitSeconds);
    }
    static int LoadedCount(const std::string& name) {
        int n = 0;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            if (engine::SceneManager::GetSceneAt(i)->name() == name) ++n;
        return n;
    }
    bool Info(const std::string& part) const {
        for (const auto& l : infos)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    static constexpr const char* kServerPassword = "boot-test-pass1";
    static constexpr const char* kIsolatedSettings[] = {"networkTime.hosts", "reward.isOfficial",
                                                        "reward.testServerListHost", "reward.encryptPassword"};
    static void SetUpTestSuite() {
        rewardserver::RewardServer::Options options;
        options.settings.encryptPassword = kServerPassword;
        server_ = std::make_unique<rewardserver::RewardServer>(std::move(options));
        server_->Start(0);
    }
    static void TearDownTestSuite() {
        server_->Stop();
        server_.reset();
    }
    static inline std::unique_ptr<rewardserver::RewardServer> server_;
    std::vector<std::optional<engine::Json>> saved_;
    std::vector<std::string> infos;
    std::vector<int> infoFrames;  // the frame of each line

private:
    int infoListener_ = 0;
};
