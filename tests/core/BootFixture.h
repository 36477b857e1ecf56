#pragma once
// The game's scenes registered on a clean engine, with fresh stores, the shipped data and a
// fixed clock (2024-03-07 10:00:00, UTC+0). Records the boot's information lines.
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "core/BootGame.h"
#include "core/SceneControlManager.h"
#include "core/UISceneLoading.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/platform/EncryptedPrefs.h"

class BootTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        infoListener_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
            if (level != engine::LogLevel::Info) return;
            infos.push_back(line);
            infoFrames.push_back(engine::Time::frameCount());
        });
    }
    void TearDown() override {
        engine::Log::RemoveListener(infoListener_);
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

    std::vector<std::string> infos;
    std::vector<int> infoFrames;  // the frame of each line

private:
    int infoListener_ = 0;
};
