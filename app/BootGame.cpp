/*
 * Fills the engine's registries with what the game's scenes need, then loads the first scene. The
 * order matters: hooks come first, then component types, then scene names, and the load is last
 * because it asks for "Boot" by its registered name. Both registration steps skip names that are
 * already present, so RegisterGameScenes can run again, for instance after an engine reset has
 * dropped the scenes.
 */
#include "app/BootGame.h"

#include "activities/MarqueeController.h"
#include "app/GameHooks.h"
#include "app/ScenePrerender.h"
#include "board/BoardManager.h"
#include "board/GameMain.h"
#include "board/SceneGame.h"
#include "core/Launch.h"
#include "core/LaunchScaler.h"
#include "core/SceneControlManager.h"
#include "core/TimeManager.h"
#include "core/UIModalLoading.h"
#include "core/UISceneLoading.h"
#include "core/components/AutoAdaptive.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/TypeRegistry.h"
#include "maptool/SceneLevelTestTool.h"
#include "maptool/SceneLevelTestToolStart.h"
#include "maptool/SceneMapTool.h"
#include "redpacket/FlyResBox.h"
#include "screens/lobby/GameDataLoadManager.h"
#include "ui/MessageManager.h"
#include "ui/PopupManager.h"
#include "screens/lobby/SceneFirstLoad.h"
#include "screens/lobby/SceneLobby.h"
#include "ui/UIManager.h"

namespace {

// Registers T under the given name unless the registry already holds that name; the earlier entry
// then stays, whichever class it was made for.
template <class T>
void RegisterComponent(const char* name) {
    // A class may already register itself from its own file.
    if (!engine::TypeRegistry::Find(name)) engine::TypeRegistry::Register<T>(name);
}

// The components the scene files create. Registered here, from code the executable calls, so
// that none of them is left out of the link.
void RegisterSceneComponents() {
    // The text is the key that Find looks up. It has to match the name a class uses when it
    // registers itself, or the class would end up in the registry twice under two names.
    RegisterComponent<Launch>("Launch");
    RegisterComponent<LaunchScaler>("LaunchScaler");
    RegisterComponent<SceneFirstLoad>("SceneFirstLoad");
    RegisterComponent<SceneControlManager>("SceneControlManager");
    RegisterComponent<UISceneLoading>("UISceneLoading");
    RegisterComponent<UIModalLoading>("UIModalLoading");
    RegisterComponent<TimeManager>("TimeManager");
    RegisterComponent<GameDataLoadManager>("GameDataLoadManager");
    RegisterComponent<UIManager>("UIManager");
    RegisterComponent<PopupManager>("PopupManager");
    RegisterComponent<MessageManager>("MessageManager");
    RegisterComponent<SceneLobby>("SceneLobby");
    RegisterComponent<MarqueeController>("MarqueeController");
    RegisterComponent<FlyResBox>("FlyResBox");
    RegisterComponent<SceneGame>("SceneGame");
    RegisterComponent<GameMain>("GameMain");
    RegisterComponent<BoardManager>("BoardManager");
    RegisterComponent<AutoAdaptive>("AutoAdaptive");
    RegisterComponent<SceneMapTool>("SceneMapTool");
    RegisterComponent<SceneLevelTestToolStart>("SceneLevelTestToolStart");
    RegisterComponent<SceneLevelTestTool>("SceneLevelTestTool");
}

}  // namespace

void RegisterGameScenes() {
    RegisterSceneComponents();
    InstallScenePrerender();
    struct Entry {
        const char* name;
        GameSceneIndex index;
    };
    // Pairs each scene name with its build index; the enum's number is what gets registered, so
    // "Boot" goes in as 0 and "MapTool" as 7. A new scene needs an entry both here and in
    // GameSceneIndex.
    const Entry scenes[] = {
        {"Boot", GameSceneIndex::Boot},
        {Launch::FirstLoadSceneName, GameSceneIndex::FirstLoadScene},
        {SceneControlManager::LobbySceneName, GameSceneIndex::Lobby},
        {SceneControlManager::GamePoolSceneName, GameSceneIndex::GamePool},
        {SceneControlManager::GameSceneName, GameSceneIndex::Game},
        {SceneControlManager::MessageSceneName, GameSceneIndex::Message},
        {"MapTool", GameSceneIndex::MapTool},
        {"LevelTestTool", GameSceneIndex::LevelTestTool},
    };
    // Names are checked one by one, so a partly filled registry gets just the scenes it lacks.
    for (const Entry& e : scenes)
        if (!engine::SceneManager::IsRegistered(e.name))
            engine::SceneManager::RegisterScene(e.name, static_cast<int>(e.index));
}

void BootGame() {
    InstallGameHooks();
    // Must come before LoadScene below, which finds "Boot" by the name registered here.
    RegisterGameScenes();
    engine::Log::Info("Boot: loading the boot scene");
    engine::SceneManager::LoadScene("Boot", engine::LoadSceneMode::Single);
}
