#pragma once
// Drop lists of generator cells: the ordered list of a plain generator and the weighted list of
// a special generator.
#include <array>
#include <cstdint>
#include <string>

#include "board/level/LevelCodes.h"
#include "board/level/LevelResult.h"

class MapDataDropBlock {
public:
    int32_t chipColor = 0;  // colour id 1..6, 0 random
    ChipType chipType = ChipType::SimpleChip;

    MapDataDropBlock() = default;
    MapDataDropBlock(ChipType type, int32_t color) : chipColor(color), chipType(type) {}
    // The text is not read: an entry made from text starts as the default entry.
    explicit MapDataDropBlock(const std::string& strJson);

    bool IsRandomSimpleChip() const { return chipType == ChipType::SimpleChip && chipColor == 0; }

    bool operator==(const MapDataDropBlock&) const = default;
};

class MapDataDropProbBlock : public MapDataDropBlock {
public:
    int32_t prob = 0;

    MapDataDropProbBlock() = default;
    MapDataDropProbBlock(ChipType type, int32_t color, int32_t weight) : MapDataDropBlock(type, color), prob(weight) {}

    bool operator==(const MapDataDropProbBlock&) const = default;
};

inline constexpr int MaxDropListEntries = 7;
inline constexpr int MaxDropProbListEntries = 27;

class MapDataGeneratorDrop {
public:
    std::array<MapDataDropBlock, MaxDropListEntries> dropBlocks{};
    int32_t generatorParseX = 0;
    int32_t generatorParseY = 0;

    MapDataGeneratorDrop() = default;
    MapDataGeneratorDrop(int32_t genX, int32_t genY) : generatorParseX(genX), generatorParseY(genY) {}

    // Every entry is a random plain chip.
    bool IsAllRandomValue() const;
    // "xy=" and the seven entries joined by ":" ("0" for a random plain chip).
    LevelResult<std::string> GetJsonFormat() const;

    bool operator==(const MapDataGeneratorDrop&) const = default;
};

class MapDataGeneratorSpecialDrop {
public:
    std::array<MapDataDropProbBlock, MaxDropProbListEntries> dropBlocks{};
    int32_t generatorParseX = 0;
    int32_t generatorParseY = 0;
    int32_t totalProb = 0;  // 0 as read; the board builder sums the weights

    MapDataGeneratorSpecialDrop() = default;
    MapDataGeneratorSpecialDrop(int32_t genX, int32_t genY) : generatorParseX(genX), generatorParseY(genY) {}

    // The chip codes the entries stand for, entry i for code i.
    static const std::array<const char*, MaxDropProbListEntries> blockListNames;
    // Position of a code in blockListNames; -1 when it is not there.
    static int GetSpecialBlockIndex(const std::string& code);

    // "GS|xy=" and the weighted entries as code-weight joined by ":"; empty without weights.
    LevelResult<std::string> GetJsonFormat() const;

    // Largest drop weight the level text carries (colour, special and bring-down weights).
    static constexpr int32_t MaxWeight = 1000;

    bool operator==(const MapDataGeneratorSpecialDrop&) const = default;
};
