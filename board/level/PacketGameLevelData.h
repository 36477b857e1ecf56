#pragma once
// The level record of the level text: one per level, in the shipped "LevelData" table, the
// game server's level replies and the editor's save requests.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "board/level/LevelResult.h"

class MapData;

struct PacketGameLevelData {
    int32_t gid = 0;
    int32_t game_mode = 0;
    int32_t move_count = 0;
    int32_t map_count = 0;
    int32_t res_level = 0;
    int32_t res_star = 0;
    int32_t star_point_1 = 0;
    int32_t star_point_2 = 0;
    int32_t star_point_3 = 0;
    std::string collect_data;
    std::string map_mode;
    std::string ab_test = "a";
    int32_t arrival_time = 0;

    // The record of a level; fails when a value of the level does not fit the text.
    static LevelResult<PacketGameLevelData> FromMapData(const MapData& mapData);

    // A JSON object; a missing key (or null) keeps the default. Fails for a value of the wrong
    // type or an integer outside 32 bits.
    static LevelResult<PacketGameLevelData> FromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json ToJson() const;

    bool operator==(const PacketGameLevelData&) const = default;
};
