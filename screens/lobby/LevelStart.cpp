#include "screens/lobby/LevelStart.h"

#include <memory>
#include <string>

#include "board/GameMain.h"
#include "board/level/MapData.h"
#include "core/PlayerDataManager.h"
#include "core/SceneControlManager.h"
#include "engine/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace lobby {
namespace {

// The play session records the start itself once it has the entry; until then the video
// continue of the level is made available again here, as that record would.
template <class G = GameMain>
void RecordLevelStart(int level) {
    if constexpr (requires { G::CompleteGameStart(); }) {
        G::CompleteGameStart();
    } else {
        engine::PlayerPrefs::SetInt("outmove" + std::to_string(level), 0);
        engine::PlayerPrefs::Save();
    }
}

}  // namespace

void StartLevel(int level) {
    LevelResult<MapData> loaded = MapData::Load(level);
    if (loaded) {
        MapData::main = std::make_shared<MapData>(loaded.take());
    } else {
        // The Game scene refuses a level it cannot build and returns to the lobby.
        engine::Log::Error("Lobby: level " + std::to_string(level) + " does not load: " + loaded.error());
        auto unknown = std::make_shared<MapData>();
        unknown->gid = level;
        MapData::main = std::move(unknown);
    }
    PlayerDataManager::Instance()->lastPlayedLevel = level;
    SceneControlManager::Instance()->LoadScene(SceneType::Game, SceneChangeEffect::Color);
    RecordLevelStart(level);
}

}  // namespace lobby
