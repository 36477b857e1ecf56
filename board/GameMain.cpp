#include "board/GameMain.h"

#include <string>

#include "engine/Log.h"

void GameMain::StartProto(int level) {
    LevelResult<MapData> loaded = MapData::Load(level);
    if (!loaded) {
        engine::Log::Error("GameMain: level " + std::to_string(level) + " can't start: " + loaded.error());
        return;
    }
    MapData::main = std::make_shared<MapData>(loaded.take());
    StartProto(MapData::main);
}

void GameMain::StartProto(std::shared_ptr<MapData> mapData) {
    if (!mapData) return;
    MapData::main = std::move(mapData);
    engine::Log::Info("GameMain: level " + std::to_string(MapData::main->gid) + " starts");
}
