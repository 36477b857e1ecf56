#pragma once
// One sub-board of a level: up to 9 x 9 cells with one grid per cell layer, the generator drop
// lists and the moving and rotating parts. Plain data, owned by its MapData.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "board/level/BoardPosition.h"
#include "board/level/Grid.h"
#include "board/level/LevelCodes.h"
#include "board/level/LevelResult.h"
#include "board/level/MapDataGeneratorDrop.h"
#include "board/level/MapDataMovingSlot.h"
#include "board/level/OrderedMap.h"

struct PacketGameMapData;

using GeneratorDropMap = OrderedMap<BoardPosition, MapDataGeneratorDrop>;
using GeneratorSpecialDropMap = OrderedMap<BoardPosition, MapDataGeneratorSpecialDrop>;

class MapBoardData {
public:
    Grid<IBlockType> blocks;
    Grid<bool> bringDownGenerator;
    Grid<bool> bringDownGoal;
    int32_t chipCount = 0;
    Grid<int32_t> chips;  // -1 no chip, 0 random, 1..6 colour id (0..5 once prepared for play)
    Grid<int32_t> clothButton;
    GeneratorDropMap dicGeneratorDropBlock;
    GeneratorSpecialDropMap dicGeneratorSpecialDropBlock;
    OrderedMap<BoardPosition, BoardPosition> dicRailNextPosition;
    std::array<int32_t, 6> dropBlockProb{25, 25, 25, 25, 0, 0};  // weights of colour ids 1..6
    Grid<DropDirection> dropDirection;
    Grid<bool> dropLock;
    std::vector<int32_t> dropRandomChipColor;  // filled by InitForGamePlay
    Grid<bool> dropWallsH;
    Grid<bool> dropWallsV;
    int32_t gateEnterX = -1;
    int32_t gateEnterY = -1;
    int32_t gateExitX = -1;
    int32_t gateExitY = -1;
    int32_t height = 0;
    Grid<int32_t> inOrder;
    bool isNewMap = false;
    Grid<bool> jellyTile;
    Grid<int32_t> knot;
    std::vector<MapDataMovingSlot> listMovingSlot;
    std::vector<MapDataRotationSlot> listRotationSlot;
    Grid<bool> milkTile;
    // Copies the level editor keeps while a test play runs; empty otherwise.
    Grid<IBlockType> orgBlocks;
    Grid<int32_t> orgChips;
    Grid<RescueGingerManSize> orgRescueGingerManSize;
    Grid<bool> orgSlots;
    Grid<int32_t> orgTunnel;
    Grid<int32_t> param1;  // pastry bag: turns between productions
    Grid<int32_t> param2;  // pastry bag: number produced
    Grid<int32_t> powerUps;  // a Powerup value
    Grid<bool> rail;
    Grid<int32_t> railImage;
    Grid<RescueGingerManSize> rescueGinerManSize;
    Grid<int32_t> rescueGingerManSubPosX;
    Grid<int32_t> rescueGingerManSubPosY;
    Grid<int32_t> rescueMouseRoadType;
    Grid<int32_t> ribbon;
    Grid<int32_t> rockCandyTile;
    Grid<bool> safeObsSlot;
    Grid<bool> slots;
    Grid<int32_t> teleport;
    Grid<int32_t> tunnel;
    int32_t tutorial1X = -1;
    int32_t tutorial1Y = -1;
    int32_t tutorial2X = -1;
    int32_t tutorial2Y = -1;
    Grid<bool> wallsH;
    Grid<bool> wallsV;
    int32_t width = 0;
    Grid<bool> yarn;

    // A full 9 x 9 board of cells with random chips.
    MapBoardData();

    // Reads a map record. Fails, with a text naming the field and cell, on malformed text.
    static LevelResult<MapBoardData> Read(const PacketGameMapData& packetData);

    bool GetSlot(int x, int y) const;
    int GetChip(int x, int y) const;
    bool IsExitPosition(int x, int y) const { return x == gateExitX && y == gateExitY; }

    // ---- level text writers (the map record's string fields) ----
    LevelResult<std::string> GetRoadJsonFormat() const;
    LevelResult<std::string> GetDropBlockProbJsonFormat() const;
    LevelResult<std::string> GetMovingJsonFormat() const;
    LevelResult<std::string> GetRotaitonJsonFormat() const;
    LevelResult<std::string> GetBoardJsonFormat(GoalTarget goalTarget) const;
    LevelResult<std::string> GetSlotInfoJsonFormat(int x, int y, GoalTarget goalTarget) const;
    LevelResult<std::string> GetGeneratorDropJsonFormat() const;
    LevelResult<std::string> GetGeneratorSpecialDropJsonFormat() const;
    LevelResult<std::string> GetMapParamJsonFormat() const;

    // ---- editor cell edits ----
    void SetChip(int x, int y, ChipType _chipType, int _chipID);
    void SetBlock(int x, int y, IBlockType _iblockType);
    void SetRescueBear(int x, int y, int sizeW, int sizeH);
    void RemoveRescueBear(int x, int y);
    void SetRailNextPosition(int x, int y, int nextX, int nextY);
    void RemoveRail(int x, int y);
    void AddGeneratorDropList(BoardPosition pos);
    void AddGeneratorSpecialDropList(BoardPosition pos);
    void RemoveGeneratorDropList(BoardPosition pos);
    void RemoveGeneratorSpecialDropList(BoardPosition pos);
    // Fail (false, one log line, nothing changed) for an index outside the list or a text that
    // is no chip code.
    bool SetGeneratorDropBlock(BoardPosition pos, int index, const std::string& blockName);
    bool SetGeneratorSpecialDropBlock(BoardPosition pos, int index, const std::string& blockName, int prob);
    void AddRotationSlot(bool isGrid, int cx, int cy, int size, bool isClockwork);
    void RemoveRotationSlot(int cx, int cy);
    // movingDirection: Right 0 (x+), Up 1 (y+), Left 2 (x-), Down 3 (y-), None -1.
    void AddMovingSlot(int sx, int sy, int movingDirection, int sizeWidth, int sizeHeight, int moveCount);
    void RemoveMovingSlot(int sx, int sy);

    // ---- play preparation ----
    void InitForGamePlay();
    int GetChipCount() const;
    static void GenerateRandomList(std::vector<int32_t>& randomList, std::span<const int32_t> objProb);
    int GetRandomChip() const;
    int GetRandomChipExceptOneColor(int exceptColorId) const;
    int GetRandomBringDown() const;
    void FirstChipGeneration();
    void NewRandomChipFirstGeneration(int x, int y, bool unmatching);
    // Widens the colour list when the leftover-moves festival starts; boardSpecialDrops are the
    // special drop lists of the board in play (none when it has none).
    void AddChipTypeInRandomList(GeneratorSpecialDropMap* boardSpecialDrops);

    // ---- digging ----
    int GetChipDig(int digGridX, int digGridY) const;
};
