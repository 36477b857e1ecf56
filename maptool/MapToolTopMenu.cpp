#include "maptool/MapToolTopMenu.h"

#include <memory>

#include "board/level/MapData.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "maptool/MapToolManager.h"

VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolTopMenu, "MapToolTopMenu");

namespace vantrel::qm::maptool {

void MapToolTopMenu::OpenLevel(int gid) {
    MapToolManager* manager = MapToolManager::Instance();
    LevelResult<MapData> loaded = MapData::Load(gid);
    if (!loaded) {
        // Load logged why; the level being edited stays.
        manager->TakeMapDataResetPending();
        manager->SetMessageLog("Level " + std::to_string(gid) + " cannot be opened");
        return;
    }
    MapData::main = std::make_shared<MapData>(loaded.take());
    // A level whose board was lost is reset now that it is the one being edited.
    if (manager->TakeMapDataResetPending()) {
        manager->MapDataReset();
        return;
    }
    manager->ChangeLevel();
}

void MapToolTopMenu::Reset() {}

void MapToolTopMenu::RefreshCollect() {}

}  // namespace vantrel::qm::maptool
