/*
 * Converts one sub-board record between board data, the fields of PacketGameMapData and ordered
 * JSON, and holds the two field readers that the level record uses as well. The readers call Fail
 * on a bad value, so they must run inside Guard, as both FromJson methods do. A record is returned
 * only once all of its fields have been read.
 */
#include "board/level/PacketGameMapData.h"

#include <cmath>
#include <limits>

#include "board/level/LevelText.h"
#include "board/level/MapBoardData.h"
#include "board/level/MapDataTextInternal.h"
#include "engine/Log.h"

using namespace leveltext;

namespace leveltext {

// Assigns `field` only after the value has passed its check, so a failed read leaves it as it was.
// Booleans and quoted numbers such as "5" count as not a number and fail.
void ReadJsonInt(const nlohmann::ordered_json& json, const char* key, int32_t& field) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return;
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // Must come before the is_number_integer test, which is true for unsigned values too. Read as
    // int64_t, 18446744073709551615 would turn into -1 and pass the range check; here it is
    // compared unsigned and fails, as does 3000000000 against 2147483647.
    if (it->is_number_unsigned()) {
        const uint64_t v = it->get<uint64_t>();
        if (v > static_cast<uint64_t>(hi)) Fail(std::string(key) + " " + std::to_string(v) + " out of 32-bit range");
        field = static_cast<int32_t>(v);
    } else if (it->is_number_integer()) {
        const int64_t v = it->get<int64_t>();
        if (v < lo || v > hi) Fail(std::string(key) + " " + std::to_string(v) + " out of 32-bit range");
        field = static_cast<int32_t>(v);
    } else if (it->is_number_float()) {
        const double v = it->get<double>();
        // A float counts only when it is whole: 12.0 reads as 12, 12.5 fails because its floor is
        // 12. The range test has to precede the cast, which is undefined for values outside
        // int32_t.
        if (!std::isfinite(v) || v != std::floor(v) || v < static_cast<double>(lo) || v > static_cast<double>(hi))
            Fail(std::string(key) + " " + it->dump() + " is not a 32-bit integer");
        field = static_cast<int32_t>(v);
    } else {
        Fail(std::string(key) + " " + it->dump() + " is not a number");
    }
}

void ReadJsonString(const nlohmann::ordered_json& json, const char* key, std::string& field) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return;
    if (!it->is_string()) Fail(std::string(key) + " " + it->dump() + " is not a text");
    field = it->get<std::string>();
}

}  // namespace leveltext

LevelResult<PacketGameMapData> PacketGameMapData::FromBoard(int gid, int mid, GoalTarget goalTarget,
                                                            const MapBoardData& boardData) {
    auto result = Guard([&] {
        return InContext("level " + std::to_string(gid) + " map " + std::to_string(mid),
                         [&] { return WriteMapRecord(gid, mid, goalTarget, boardData); });
    });
    if (!result) engine::Log::Error("Level text: " + result.error());
    return result;
}

LevelResult<PacketGameMapData> PacketGameMapData::FromJson(const nlohmann::ordered_json& json) {
    auto result = Guard([&] {
        if (!json.is_object()) Fail("map record is not a JSON object");
        PacketGameMapData p;
        ReadJsonInt(json, "gid", p.gid);
        ReadJsonInt(json, "mid", p.mid);
        ReadJsonString(json, "road", p.road);
        ReadJsonString(json, "board_data", p.board_data);
        ReadJsonString(json, "moving", p.moving);
        ReadJsonString(json, "rotation", p.rotation);
        ReadJsonString(json, "drop_block_prob", p.drop_block_prob);
        ReadJsonString(json, "drop", p.drop);
        ReadJsonString(json, "map_param", p.map_param);
        return p;
    });
    if (!result) engine::Log::Error("Map record: " + result.error());
    return result;
}

// The order of these assignments is the key order of the written record.
nlohmann::ordered_json PacketGameMapData::ToJson() const {
    nlohmann::ordered_json j;
    j["gid"] = gid;
    j["mid"] = mid;
    j["road"] = road;
    j["board_data"] = board_data;
    j["moving"] = moving;
    j["rotation"] = rotation;
    j["drop_block_prob"] = drop_block_prob;
    j["drop"] = drop;
    j["map_param"] = map_param;
    return j;
}
