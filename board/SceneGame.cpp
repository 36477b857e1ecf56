/*
 * Starts the chosen level when the scene shows and clears up when it is left. OnSceneShow creates
 * the pool object, hands MapData::main or just its gid to the play session, and tells the ads hook
 * a frame later. OnSceneHideStart removes the board and then despawns its pooled pieces;
 * OnSceneHideEnd destroys the pool objects themselves.
 */
#include "board/SceneGame.h"

#include "board/BoardManager.h"
#include "board/GameMain.h"
#include "board/SessionOutlet.h"
#include "board/level/MapData.h"
#include "core/GlobalSetting.h"
#include "core/SceneControlManager.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/PoolManager.h"
#include "engine/Time.h"

engine::Routine SceneGame::OnSceneShow() {
    engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
    if (PrefabGamePlayingPool) ObjPoolGamePlaying = engine::Instantiate(PrefabGamePlayingPool);
    GameMain* session = GameMain::main.Get();
    if (!session) {
        engine::Log::Error("SceneGame: the game scene has no play session");
    } else if (GameMain::IsFromMapTool() || (playChosenLevelAsIs && MapData::main)) {
        // The editor's level, or one read from a file, as it stands.
        playChosenLevelAsIs = false;
        session->StartProto(MapData::main);
    } else if (MapData::main) {
        session->StartProto(MapData::main->gid);
    } else {
        engine::Log::Error("SceneGame: no level was chosen");
    }
    // The hook is told after every branch above, so it also hears of a show in which no level
    // could start.
    co_await engine::NextFrame{};
    Tell(sessionOutlet.ads.gameSceneShown);
}

void SceneGame::OnSceneHideStart() {
    if (BoardManager* board = BoardManager::main.Get()) board->RemoveBoard();
    if (engine::PoolManager::PoolCount() > 0) {
        if (engine::PoolManager::HasPool("GameEffect")) engine::PoolManager::DespawnAll("GameEffect");
        if (engine::PoolManager::HasPool("Blocks")) engine::PoolManager::DespawnAll("Blocks");
    }
}

// A pool object that was not created, or is already gone, gives null here and is skipped.
void SceneGame::OnSceneHideEnd() {
    for (engine::Ref<engine::GameObject>* obj :
         {&ObjPoolGamePlaying, &ObjPoolGameCharacterEffectRuvoru, &ObjPoolGameCharacterEffectWitch})
        if (engine::GameObject* go = obj->Get()) engine::Object::Destroy(go);
}

void SceneGame::OnEnable() { Tell(sessionOutlet.ads.gameSceneEnabled); }
