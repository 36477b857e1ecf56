#pragma once
// One goal of a level: a goal code and how many to collect.
#include <cstdint>
#include <string>

#include "board/level/LevelCodes.h"
#include "board/level/LevelResult.h"

class MapDataCollectBlock {
public:
    std::string blockType;  // goal code ("N1", "O2.1", "RB", "J", ...); empty means no goal
    int32_t count = 0;

    MapDataCollectBlock() = default;
    MapDataCollectBlock(std::string type, int32_t n) : blockType(std::move(type)), count(n) {}

    // The goal kind of a goal code; Null for a text that is no goal code.
    static CollectBlockType GetCollectBlockTypeFromString(const std::string& code);
    CollectBlockType GetCollectBlockType() const { return GetCollectBlockTypeFromString(blockType); }

    // "code:count"; fails for an unknown code or a count outside 1..MaxGoalCount.
    LevelResult<std::string> GetJsonFormat() const;

    // Largest goal count the level text carries.
    static constexpr int32_t MaxGoalCount = 9999;

    bool operator==(const MapDataCollectBlock&) const = default;
};
