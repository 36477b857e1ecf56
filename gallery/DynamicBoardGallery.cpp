// Gallery boards with parts that move by themselves: a sliding rectangle, a turning square, a
// rail loop, a rescue figure under rock candy and a tutorial pair with its hand, shown in the
// game scene with the HUD once the level's first placement has run.
#include <memory>
#include <string>
#include <vector>

#include "board/GameMain.h"
#include "board/level/MapData.h"
#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"
#include "core/SceneControlManager.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Gallery.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace {

// Sends the goals intro away as the player would, so the first placement runs.
class DynamicBoardBackdrop : public engine::Behaviour {
public:
    std::shared_ptr<PacketGameLevelData> record;
    std::shared_ptr<PacketGameMapData> map;
    // The game scene starts its level by number from the level tables, which the start-up
    // may load again meanwhile: the sample level is kept in them until it is up.
    void KeepInTables() const {
        if (!record || !map) return;
        MapData::dicServerGameData[record->gid] = record;
        MapData::dicArrayServerMapData[record->gid] = {map};
    }

protected:
    void Update() override {
        KeepInTables();
        if (SceneControlManager::Instance()->IsLoadingScene || !GameMain::main) return;
        PopupManager* popups = PopupManager::Instance();
        if (popups->IsOpendPopupObject(PopupType::PopupGameMessageStart)) popups->CloseAllPopup(true);
        GameMain* game = GameMain::main.Get();
        if (game->isPlaying && game->isTurnResultEnd && GameMain::CanIWait()) engine::Object::Destroy(gameObject());
    }
};

std::shared_ptr<MapData> DynamicLevel(DynamicBoardBackdrop& backdrop) {
    std::vector<std::string> cells(81, "R");
    auto at = [&cells](int x, int y) -> std::string& { return cells[static_cast<size_t>(x + 9 * y)]; };
    for (int x = 0; x < 9; ++x) at(x, 8) = "R:G";
    // A hole the rectangle slides into.
    for (int x = 7; x < 9; ++x)
        for (int y = 1; y < 3; ++y) at(x, y) = "0";
    // A rail loop of four.
    at(0, 5) = "R:RAIL1503";
    at(1, 5) = "R:RAIL1604";
    at(1, 6) = "R:RAIL0601";
    at(0, 6) = "R:RAIL0502";
    // A rescue figure of 1 x 2 under rock candy.
    at(2, 3) = "R:RG12:B1";
    at(2, 2) = "R:B2";
    std::string board;
    for (const std::string& c : cells) board += (board.empty() ? "" : ",") + c;

    PacketGameLevelData record;
    record.gid = 9001;
    record.game_mode = static_cast<int>(GoalTarget::Score);
    record.move_count = 20;
    record.map_count = 1;
    record.collect_data = "N1:30";
    record.star_point_1 = 1000;
    record.star_point_2 = 2000;
    record.star_point_3 = 3000;
    auto map = std::make_shared<PacketGameMapData>();
    map->gid = 9001;
    map->mid = 1;
    map->board_data = board;
    map->moving = "5272:22";
    map->rotation = "46:3C";
    map->drop_block_prob = "25,25,25,25,0,0";
    map->map_param = "Tutorial:3,1,4,1";
    backdrop.record = std::make_shared<PacketGameLevelData>(record);
    backdrop.map = map;
    backdrop.KeepInTables();
    LevelResult<MapData> level = MapData::FromRecords(record, {map});
    if (!level) {
        engine::Log::Error("gallery board:dynamic: " + level.error());
        return nullptr;
    }
    return std::make_shared<MapData>(level.take());
}

VEX_GALLERY_ENTRY(ShowDynamicBoard, "board:dynamic",
                  "a sliding rectangle, a turning square, a rail loop, a rescue figure and a tutorial hand") {
    auto* backdrop = engine::GameObject::Create("DynamicBoardBackdrop")->AddComponent<DynamicBoardBackdrop>();
    std::shared_ptr<MapData> level = DynamicLevel(*backdrop);
    if (!level) return;
    MapData::main = level;
    UIManager::Instance()->HideCoinCurrentMenuLayer();
    SceneControlManager* scenes = SceneControlManager::Instance();
    scenes->CurrentSceneType = SceneType::FirstLoad;
    scenes->LoadScene(SceneType::Game, SceneChangeEffect::None);
}

}  // namespace
