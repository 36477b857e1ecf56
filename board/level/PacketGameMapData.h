#pragma once
// The map record of the level text: one per sub-board, in the shipped "MapData" table, the game
// server's map replies and the editor's save requests.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "board/level/LevelCodes.h"
#include "board/level/LevelResult.h"

class MapBoardData;

struct PacketGameMapData {
    int32_t gid = 0;
    int32_t mid = 0;  // sub-board number from 1
    std::string road;
    std::string board_data;
    std::string moving;
    std::string rotation;
    std::string drop_block_prob;
    std::string drop;
    std::string map_param;

    PacketGameMapData() = default;

    // The record of a sub-board; fails when a value of the sub-board does not fit the text.
    static LevelResult<PacketGameMapData> FromBoard(int gid, int mid, GoalTarget goalTarget,
                                                    const MapBoardData& boardData);

    std::shared_ptr<PacketGameMapData> Clone() const { return std::make_shared<PacketGameMapData>(*this); }

    static LevelResult<PacketGameMapData> FromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json ToJson() const;

    bool operator==(const PacketGameMapData&) const = default;
};
