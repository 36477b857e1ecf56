#pragma once
// Record-level reader and writer steps shared by the level and map record code. They throw
// LevelTextError; the public entries wrap them.
#include <string>

#include <nlohmann/json.hpp>

#include "board/level/LevelCodes.h"

class MapBoardData;
class MapData;
struct PacketGameLevelData;
struct PacketGameMapData;

namespace leveltext {

MapBoardData ReadMapRecord(const PacketGameMapData& packetData);
PacketGameMapData WriteMapRecord(int gid, int mid, GoalTarget goalTarget, const MapBoardData& boardData);
PacketGameLevelData WriteLevelRecord(const MapData& mapData);
// "level <gid> map <mid>", the context of a map record's messages.
std::string MapRecordName(const PacketGameMapData& packetData);

// JSON fields of the records: a missing key or null keeps the default.
void ReadJsonInt(const nlohmann::ordered_json& json, const char* key, int32_t& field);
void ReadJsonString(const nlohmann::ordered_json& json, const char* key, std::string& field);

}  // namespace leveltext
