/*
 * Converts one level record between the level model, the fields of PacketGameLevelData and an
 * ordered JSON object. Both factories run inside Guard, so a Fail raised while reading or writing
 * comes back as the error of the result, which is logged here and still handed to the caller.
 * FromJson and ToJson name the same thirteen keys and must change together.
 */
#include "board/level/PacketGameLevelData.h"

#include "board/level/LevelText.h"
#include "board/level/MapData.h"
#include "board/level/MapDataTextInternal.h"
#include "engine/Log.h"

using namespace leveltext;

LevelResult<PacketGameLevelData> PacketGameLevelData::FromMapData(const MapData& mapData) {
    auto result = Guard([&] {
        return InContext("level " + std::to_string(mapData.gid), [&] { return WriteLevelRecord(mapData); });
    });
    if (!result) engine::Log::Error("Level text: " + result.error());
    return result;
}

LevelResult<PacketGameLevelData> PacketGameLevelData::FromJson(const nlohmann::ordered_json& json) {
    auto result = Guard([&] {
        // In nlohmann, find on an array or a number just yields end, so without this check such
        // input would pass as a record of defaults.
        if (!json.is_object()) Fail("level record is not a JSON object");
        PacketGameLevelData p;
        ReadJsonInt(json, "gid", p.gid);
        ReadJsonInt(json, "game_mode", p.game_mode);
        ReadJsonInt(json, "move_count", p.move_count);
        ReadJsonInt(json, "map_count", p.map_count);
        ReadJsonInt(json, "res_level", p.res_level);
        ReadJsonInt(json, "res_star", p.res_star);
        ReadJsonInt(json, "star_point_1", p.star_point_1);
        ReadJsonInt(json, "star_point_2", p.star_point_2);
        ReadJsonInt(json, "star_point_3", p.star_point_3);
        ReadJsonString(json, "collect_data", p.collect_data);
        ReadJsonString(json, "map_mode", p.map_mode);
        ReadJsonString(json, "ab_test", p.ab_test);
        ReadJsonInt(json, "arrival_time", p.arrival_time);
        return p;
    });
    if (!result) engine::Log::Error("Level record: " + result.error());
    return result;
}

// ordered_json keeps keys in the order of assignment, so moving a line here changes the written
// text. Fields at their default are written too.
nlohmann::ordered_json PacketGameLevelData::ToJson() const {
    nlohmann::ordered_json j;
    j["gid"] = gid;
    j["game_mode"] = game_mode;
    j["move_count"] = move_count;
    j["map_count"] = map_count;
    j["res_level"] = res_level;
    j["res_star"] = res_star;
    j["star_point_1"] = star_point_1;
    j["star_point_2"] = star_point_2;
    j["star_point_3"] = star_point_3;
    j["collect_data"] = collect_data;
    j["map_mode"] = map_mode;
    j["ab_test"] = ab_test;
    j["arrival_time"] = arrival_time;
    return j;
}
