// The level model reaches the level editor through MapData::hooks: whether the editor is the
// current scene, what happens when a level's board records are missing, and the editor's
// level switch.
#include "app/GameHooks.h"
#include "board/level/MapData.h"
#include "board/SessionOutlet.h"
#include "core/SceneControlManager.h"
#include "maptool/MapToolManager.h"
#include "maptool/MapToolTopMenu.h"
#include "ui/PopupManager.h"

using vantrel::qm::maptool::MapToolManager;
using vantrel::qm::maptool::MapToolTopMenu;

void InstallMapToolHooks() {
    MapData::hooks.isMapToolScene = [] {
        SceneControlManager* scenes = SceneControlManager::instance.Get();
        return scenes && scenes->CurrentSceneType == SceneType::MapTool;
    };
    MapData::hooks.onMapToolBoardDataLost = [] {
        PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonAlarm, "Error", "Sorry, Map board data is lost");
        // The hook runs while the level is being built: the reset waits until it is the
        // level being edited.
        MapToolManager::Instance()->MapDataResetOnceAssigned();
    };
    MapData::hooks.changeMapToolLevel = [](int gid) {
        MapToolManager* manager = MapToolManager::instance.Get();
        if (manager && manager->topMenu.Get()) manager->topMenu->ChangeLevel(gid);
        else MapToolTopMenu::OpenLevel(gid);
    };
    sessionOutlet.editor.testPlayEnded = [] {
        if (MapToolManager* manager = MapToolManager::instance.Get()) manager->EndTestGamePlay();
    };
}
