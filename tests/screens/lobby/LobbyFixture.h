#pragma once
// The lobby scene loaded from its shipped file over the first-load UI, with the player's
// progress set to a level (every level below it cleared with one to three stars) and today's
// daily spin taken. Every log line is kept.
#include <string>
#include <vector>

#include "app/BootGame.h"
#include "core/PlayerDataManager.h"
#include "engine/Log.h"
#include "engine/platform/EncryptedPrefs.h"
#include "tests/ui/UiFixture.h"
#include "screens/lobby/LobbyManager.h"
#include "screens/lobby/SceneLobby.h"
#include "screens/lobby/LevelCellView.h"
#include "gallery/LobbyGalleryAccess.h"
#include "screens/lobby/LobbyMap.h"

class LobbyTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterGameScenes();
        listener_ = engine::Log::AddListener([this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        engine::Log::RemoveListener(listener_);
        UiTest::TearDown();
    }

    void OpenLobby(int cur) {
        lobbygallery::SetProgress(cur);
        scenes->CurrentSceneType = SceneType::FirstLoad;
        scenes->LoadScene(SceneType::Lobby, SceneChangeEffect::None);
        ASSERT_TRUE(engine::Engine::RunUntil([this] { return !scenes->IsLoadingScene; }, 5.0)) << Errors();
        lobby = SceneLobby::instance.Get();
        map = LobbyManager::instance.Get();
        ASSERT_NE(lobby, nullptr);
        ASSERT_NE(map, nullptr);
        list = map->levelList.Get();
        ASSERT_NE(list, nullptr);
    }
    static void SetDailyBonusDaysAgo(int days) {
        engine::EncryptedPrefs::SetString("LastDailyBonus",
                                          PlayerDataManager::DateText(engine::DateTime::Now().AddDays(-days)));
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // The ball of a level among the live segments, or null.
    UILevelBallButtonEvent* Ball(int level) const {
        const int k = (level - 1) / lobbymap::kCellNum;
        engine::GameObject* cell = list->GetCell(k);
        auto* view = cell ? cell->GetComponent<LevelCellView>() : nullptr;
        if (!view) return nullptr;
        return view->buttonList[(level - 1) % lobbymap::kCellNum].Get();
    }
    static bool Active(engine::Component* c, const char* child) {
        engine::Transform* t = c->transform()->Find(child);
        return t && t->gameObject()->activeSelf();
    }

    SceneLobby* lobby = nullptr;
    LobbyManager* map = nullptr;
    engine::LoopVerticalScrollRect* list = nullptr;
    std::vector<std::string> lines;

private:
    int listener_ = -1;
};
