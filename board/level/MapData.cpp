/*
 * Holds the static level tables and gives a level its default state. The constructor sets some
 * fields that Reset leaves alone, then calls Reset, which also supplies the first sub-board. The
 * other methods pick the current sub-board or read a goal's count out of collectBlocks.
 */
#include "board/level/MapData.h"

#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"

std::shared_ptr<MapData> MapData::main;
std::map<int, std::shared_ptr<PacketGameLevelData>> MapData::dicServerGameData;
std::map<int, std::vector<std::shared_ptr<PacketGameMapData>>> MapData::dicArrayServerMapData;
int MapData::MaxEpisode = 1;
MapDataHooks MapData::hooks;

MapData::MapData() {
    bossThrowObsLists = {IBlockType::ChocolateJail, IBlockType::Crunky_HP1, IBlockType::Crunky_HP2,
                         IBlockType::Crunky_HP3,    IBlockType::Crow,       IBlockType::MagicalCrow};
    bossThrowObsProbs.fill(0);
    collectBlocks.fill(MapDataCollectBlock("", 0));
    diggingScrollDirection = 1;
    gid = 1;
    keepShowBringDownObjectCount = 3;
    moveCount = orgMoveCount = 30;
    Reset();
}

// Leaves gid, levelMode, the boss throw lists and diggingScrollDirection as they were; sub-boards
// are destroyed, so references from CurrentMapBoardData end here.
void MapData::Reset() {
    reducingMoveCount = 0;
    target = GoalTarget::Score;
    moveCount = orgMoveCount = 30;
    scorePoint = {1000, 3000, 5000};
    dropBringDownProb = {33, 33, 34};
    collectBlocks.fill(MapDataCollectBlock("", 0));
    listBoardData.clear();
    currentBoardDataIndex = 0;
    currentLineDataIndex = 0;
    listBoardData.push_back(std::make_unique<MapBoardData>());
}

MapBoardData& MapData::CurrentMapBoardData() {
    if (listBoardData.empty()) {
        listBoardData.push_back(std::make_unique<MapBoardData>());
        listBoardData.back()->isNewMap = true;
    }
    // A negative index falls back to the first sub-board too; the check above guarantees there is
    // one.
    if (currentBoardDataIndex >= 0 && currentBoardDataIndex < SubMapCount()) return *listBoardData[currentBoardDataIndex];
    return *listBoardData[0];
}

// The first goal with the code decides; duplicates are not summed.
int MapData::GetRescueGingerManCount() const {
    for (const MapDataCollectBlock& c : collectBlocks)
        if (c.blockType == "RB") return c.count;
    return 0;
}

int MapData::GetBringDownCount() const {
    for (const MapDataCollectBlock& c : collectBlocks)
        if (c.blockType == "N0D") return c.count;
    return 0;
}
