#include "board/GameMain.h"

#include <string>

#include "board/BoardManager.h"
#include "engine/Log.h"
#include "engine/PoolManager.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(GameMain);

void GameMain::StartProto(int level) {
    LevelResult<MapData> loaded = MapData::Load(level);
    if (!loaded) {
        engine::Log::Error("GameMain: level " + std::to_string(level) + " can't start: " + loaded.error());
        return;
    }
    StartProto(std::make_shared<MapData>(loaded.take()));
}

void GameMain::StartProto(std::shared_ptr<MapData> mapData) {
    if (!mapData) return;
    MapData::main = std::move(mapData);
    MapData::main->currentBoardDataIndex = 0;
    MapData::main->currentLineDataIndex = 0;
    engine::Log::Info("GameMain: level " + std::to_string(MapData::main->gid) + " starts");
    if (BoardManager* board = BoardManager::main.Get()) board->StartBoard();
}

void GameMain::Reset() {
    GameMain* g = main.Get();
    if (!g) return;
    if (engine::PoolManager::HasPool("GameEffect")) engine::PoolManager::DespawnAll("GameEffect");
    if (engine::PoolManager::HasPool("Blocks")) engine::PoolManager::DespawnAll("Blocks");
    if (BoardManager* board = BoardManager::main.Get()) board->DestroySlotGroup();
    g->animate = g->gravity = g->matching = g->rolling = 0;
    g->isTurnResultEnd = true;
    g->eventCount = 0;
    g->Score = 0;
    ResetBoard();
    g->isPlaying = true;
    g->isGameResult = false;
    g->moveCount = MapData::main ? std::max(0, MapData::main->moveCount) : 0;
    g->isBonusTime = false;
    g->currentTurn = VSTurn::Player;
    g->ComboCount = 0;
    g->GemCrushCount = 0;
    g->createdBringDownCount = 0;
}

void GameMain::ResetBoard() {
    if (GameMain* g = main.Get()) g->fillingMilkEffectCount = 0;
}

bool GameMain::CanIWait() {
    GameMain* g = main.Get();
    return g && g->animate == 0 && g->matching == 0 && g->gravity == 0 && g->rolling == 0 &&
           g->fillingMilkEffectCount == 0 && g->throwingMoveEffectCount == 0;
}

bool GameMain::CanIAnimate() {
    GameMain* g = main.Get();
    return g && g->gravity == 0 && g->matching == 0 && g->rolling == 0;
}

bool GameMain::CanIMatch() {
    GameMain* g = main.Get();
    return g && g->animate == 0 && g->gravity == 0 && g->rolling == 0;
}

bool GameMain::CanIGravity() {
    GameMain* g = main.Get();
    return g && !g->isLockDrop && !(g->animate > 0 && g->gravity < 1);
}
