#pragma once
// One level in memory: its rules (mode, moves, star scores, goals, mode options) and its
// sub-boards, plus the static level and map tables every level is built from.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/level/BoardPosition.h"
#include "board/level/Grid.h"
#include "board/level/LevelCodes.h"
#include "board/level/LevelResult.h"
#include "board/level/MapBoardData.h"
#include "board/level/MapDataCollectBlock.h"

struct PacketGameLevelData;
struct PacketGameMapData;

// What building and editing levels asks of the services around the board. The core, the popup
// layer and the level editor install these; unset, each does nothing (or, for the editor level
// switch, builds MapData::main from the tables).
struct MapDataHooks {
    // ServerDataTable.LoadGameLevelDataFromLocalFile: loads the shipped level table.
    std::function<bool()> loadGameLevelDataFromLocalFile;
    // True while the level editor's scene is the current scene.
    std::function<bool()> isMapToolScene;
    // The editor opened a level whose map records are missing: the alarm popup and the
    // editor's own reset of its level.
    std::function<void()> onMapToolBoardDataLost;
    // MapToolTopMenu.ChangeLevel: the editor switches to a level.
    std::function<void(int gid)> changeMapToolLevel;
};

class MapData {
public:
    // ---- statics ----
    static constexpr int LEVEL_NORMAL_COUNT_PER_EPISODE = 45;
    static constexpr int MaxBlockColor = 6;
    static constexpr int MaxCollect = 4;
    static constexpr int MaxWidth = 9;
    static constexpr int MaxHeight = 9;
    static constexpr int MaxDropList = 7;
    static constexpr int MaxDropProbList = 27;
    static constexpr int MaxKindOfBringDown = 3;
    static constexpr int MaxBossThrowBlockCount = 6;
    // Largest "map_count" a level record may give (a table entry is sized by it).
    static constexpr int MaxSubMapCount = 99;

    static std::shared_ptr<MapData> main;  // the level being played
    static std::map<int, std::shared_ptr<PacketGameLevelData>> dicServerGameData;
    // Level id to its map records by mid - 1; a missing record is null.
    static std::map<int, std::vector<std::shared_ptr<PacketGameMapData>>> dicArrayServerMapData;
    static int MaxEpisode;
    static MapDataHooks hooks;

    // ---- fields ----
    std::array<IBlockType, MaxBossThrowBlockCount> bossThrowObsLists{};
    Grid<IBlockType> blocksDig;
    int32_t bonusOpenConditionLevel = 0;
    int32_t bonusOpenConditionStarCount = 0;
    std::array<int32_t, MaxBossThrowBlockCount> bossThrowObsProbs{};
    Grid<int32_t> chipsDig;
    std::array<MapDataCollectBlock, MaxCollect> collectBlocks{};
    int32_t currentBoardDataIndex = 0;
    int32_t currentLineDataIndex = 0;
    int32_t diggingScrollDirection = 1;
    std::array<int32_t, MaxKindOfBringDown> dropBringDownProb{33, 33, 34};
    Grid<DropDirection> dropDirectionDig;
    Grid<bool> dropLockDig;
    std::vector<int32_t> dropRandomBringDown;
    int32_t gid = 1;
    int32_t heightDig = 0;
    bool isNewLevel = false;
    int32_t keepShowBringDownObjectCount = 3;
    int32_t levelMode = 0;
    std::vector<std::unique_ptr<MapBoardData>> listBoardData;
    int32_t moveCount = 30;
    int32_t orgMoveCount = 30;
    Grid<int32_t> param1Dig;
    Grid<int32_t> param2Dig;
    Grid<int32_t> powerUpsDig;
    int32_t receivedServerMapCount = 0;
    int32_t reducingMoveCount = 0;
    Grid<int32_t> rockCandyTileDig;
    std::array<int32_t, 3> scorePoint{1000, 3000, 5000};
    GoalTarget target = GoalTarget::Score;
    Grid<int32_t> tunnelDig;
    int32_t widthDig = 0;

    // The default level: one fresh sub-board.
    MapData();
    MapData(MapData&&) noexcept = default;
    MapData& operator=(MapData&&) noexcept = default;
    MapData(const MapData&) = delete;
    MapData& operator=(const MapData&) = delete;

    void Reset();

    // The level newGid built from the tables. With no level table loaded it is the default
    // level marked new. A level id that is not in the table, or a level whose text does not
    // read, is an error (logged once).
    static LevelResult<MapData> Load(int newGid);
    // A level built from its level record and its map records (in mid order; null skipped).
    static LevelResult<MapData> FromRecords(const PacketGameLevelData& record,
                                            const std::vector<std::shared_ptr<PacketGameMapData>>& maps);

    // The current sub-board: the first when the index is past the end; a new one is appended
    // when there is none.
    MapBoardData& CurrentMapBoardData();
    int SubMapCount() const { return static_cast<int>(listBoardData.size()); }
    static int LevelCount() { return static_cast<int>(dicServerGameData.size()); }

    int GetRescueGingerManCount() const;
    int GetBringDownCount() const;
    int GetRescueBlockCount() const { return 0; }
    static std::string GetDefaultBoardData() { return "R/N1/N12/N12:42/P"; }

    // ---- level text writers (the level record's string fields) ----
    LevelResult<std::string> GetCollectJsonFormat() const;
    LevelResult<std::string> GetParamJsonFormat() const;

    // ---- code tables ----
    static std::string GetBlockJsonFormat(IBlockType type);
    // The block kind of a block code; None for an unknown code or one whose number part is not
    // a number of its family (ok, when given, tells the two apart: false for a malformed code).
    static IBlockType GetBlockTypeFromString(const std::string& code, bool* ok = nullptr);
    static ChipType GetChipTypeFromString(const std::string& code);
    static int GetChipColorFromString(const std::string& code);
    static std::string GetChipJsonFormat(ChipType chipType, int chipID);
    static ChipType GetChipTypeFromPower(Powerup power);
    static Powerup ChipTypeToPowerup(ChipType chipType);
    static int GetBlockLayerNo(IBlockType type) { return IsBlockTypeIncludingChip(type) ? 2 : 1; }
    static bool IsBlockTypeIncludingChip(IBlockType type) {
        return type == IBlockType::ChocolateJail || type == IBlockType::GreenSlimeChild;
    }
    static bool IsNumberChocolate(IBlockType type) {
        return static_cast<int>(type) >= 69 && static_cast<int>(type) <= 75;
    }

    // ---- level tables ----
    static void ReceiveServerGameData(const std::vector<std::shared_ptr<PacketGameLevelData>>& lists);
    static void ReceiveServerMapData(const std::vector<std::shared_ptr<PacketGameMapData>>& lists);
    // Replaces the level's record by the first record of a level-load reply; false when the
    // level is not in the table or the reply is empty.
    static bool UpdateServerGameData(int gid, const std::vector<std::shared_ptr<PacketGameLevelData>>& game);
    // Replaces the level's map records by those of a map-load reply; false (nothing changed)
    // when the level has no record or a record's mid does not fit.
    static bool UpdateServerMapData(int gid, const std::vector<std::shared_ptr<PacketGameMapData>>& map);
    // Stores the records of mapData under newGid; false when newGid is taken or the level
    // does not write.
    static bool AddNewServerData(int newGid, const MapData& mapData);
    static GoalTarget GetGoalTarget(int level);
    static bool IsCollectMakeSpecial(int level);
    static bool IsHardLevel(int level);
    static int GetEpsidoeNoByLevel(int level);

    // ---- editor edits ----
    void AddNewSubMap();
    void RemoveSubMap(int subMapIndex);
    void SetCurrentOneMap();
    void MapToolReset();
    // Pastes level fromGid onto toGid in the editor's MapData::main; false when either level
    // cannot be built or toGid is not in the table.
    static bool CopyAndPasteGameData(int toGid, int fromGid);

    // ---- digging grid ----
    void SetWidthDigAndHeightDig();
    void InitForDiggingMode();
    int2 GetDiggingDirectionXYDelta() const;
    int2 TransformXYConsiderCurrentLineDataIndex(int x, int y) const;
    int2 TransformXYToBoardDataXY(int digX, int digY) const;
    bool DigCheckLastLine(int x, int y) const;
};
