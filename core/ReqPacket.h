#pragma once
// Request records of the game server. The field names are the wire keys and a record is
// packed in field order: the common fields of ReqPacketBase first, then the record's own.
//
// The records made from a level (the editor's saves) carry the level texts; when a text of
// the level can't be written, the record keeps the reason in packError and the network
// layer refuses to pack it rather than sending a half-filled level.
#include <cstdint>
#include <functional>
#include <string>

#include "board/level/LevelCodes.h"
#include "engine/platform/Json.h"

class MapData;
class MapBoardData;

// The empty root of requests and replies.
struct PacketBase {
    virtual ~PacketBase() = default;
};

// Where the requests take the social-login token from; the game installs it (unset: none).
struct ReqPacketHooks {
    // FacebookManager.fbAccessToken.
    std::function<std::string()> accessToken;
};

struct ReqPacketBase : PacketBase {
    static inline ReqPacketHooks hooks;

    std::string device;       // the store name (NetCommonData::GetStoreMarket)
    std::string device_id;    // the profile's device id
    std::string userversion;  // major * 100000 + minor * 100 + patch, in decimal
    std::string signed_key;
    std::string access_token;  // the social-login token, "" without one
    int32_t order = 0;
    int32_t zip = 0;  // 1 would ask for a compressed reply

    // Not a wire field: why the record can't be packed; empty when it can.
    std::string packError;

    // Fills device, device_id, userversion and access_token.
    ReqPacketBase();

    // The wire form, keys in field order.
    virtual engine::Json ToJson() const;
};
ENGINE_JSON_RECORD(ReqPacketBase, device, device_id, userversion, signed_key, access_token, order, zip)

struct ReqPacketClearAllMapData : ReqPacketBase {
    std::string ab_test = "a";
    int32_t del = 1;
    int32_t gid = 0;
    int32_t mid = 999999;

    ReqPacketClearAllMapData() = default;
    explicit ReqPacketClearAllMapData(int32_t gid_) : gid(gid_) {}
    engine::Json ToJson() const override;
};
ENGINE_JSON_RECORD(ReqPacketClearAllMapData, device, device_id, userversion, signed_key, access_token, order, zip,
                   ab_test, del, gid, mid)

struct ReqPacketLanguage : ReqPacketBase {
    std::string lang = "EN";
    engine::Json ToJson() const override;
};
ENGINE_JSON_RECORD(ReqPacketLanguage, device, device_id, userversion, signed_key, access_token, order, zip, lang)

struct ReqPacketLevelClearRateLog : ReqPacketBase {
    int32_t gid = 0;
    engine::Json ToJson() const override;
};
ENGINE_JSON_RECORD(ReqPacketLevelClearRateLog, device, device_id, userversion, signed_key, access_token, order, zip,
                   gid)

struct ReqPacketLoadGameData : ReqPacketBase {
    std::string ab_test = "a";
    engine::Json ToJson() const override;
};
ENGINE_JSON_RECORD(ReqPacketLoadGameData, device, device_id, userversion, signed_key, access_token, order, zip,
                   ab_test)

struct ReqPacketLoadGameTable : ReqPacketBase {
    std::string data_info;  // the table names asked for
    int32_t patch = 0;

    ReqPacketLoadGameTable() = default;
    ReqPacketLoadGameTable(int32_t _patchValue, std::string _tableInfoListValue)
        : data_info(std::move(_tableInfoListValue)), patch(_patchValue) {}
    engine::Json ToJson() const override;
};
ENGINE_JSON_RECORD(ReqPacketLoadGameTable, device, device_id, userversion, signed_key, access_token, order, zip,
                   data_info, patch)

struct ReqPacketLoadMapData : ReqPacketBase {
    std::string ab_test = "a";
    engine::Json ToJson() const override;
};
ENGINE_JSON_RECORD(ReqPacketLoadMapData, device, device_id, userversion, signed_key, access_token, order, zip,
                   ab_test)

// The load record of one level.
struct ReqPacketReloadGameData : ReqPacketLoadGameData {
    int32_t gid = 0;
    engine::Json ToJson() const override;
};
ENGINE_JSON_RECORD(ReqPacketReloadGameData, device, device_id, userversion, signed_key, access_token, order, zip,
                   ab_test, gid)

// The load record of one level's maps.
struct ReqPacketReloadMapData : ReqPacketLoadMapData {
    int32_t gid = 0;
    engine::Json ToJson() const override;
};
ENGINE_JSON_RECORD(ReqPacketReloadMapData, device, device_id, userversion, signed_key, access_token, order, zip,
                   ab_test, gid)

struct ReqPacketSaveGameData : ReqPacketBase {
    std::string ab_test = "a";
    std::string collect_data;
    int32_t game_mode = 0;
    int32_t gid = 0;
    int32_t map_count = 0;
    std::string map_mode;
    int32_t move_count = 0;
    int32_t res_level = 0;
    int32_t res_star = 0;
    int32_t star_point_1 = 0;
    int32_t star_point_2 = 0;
    int32_t star_point_3 = 0;
    std::string type;

    ReqPacketSaveGameData() = default;
    // The level record of the level: id, mode, moves, sub-board count, bonus condition,
    // star scores, goal list and parameter texts.
    explicit ReqPacketSaveGameData(const MapData& mapData);
    engine::Json ToJson() const override;
};
ENGINE_JSON_RECORD(ReqPacketSaveGameData, device, device_id, userversion, signed_key, access_token, order, zip,
                   ab_test, collect_data, game_mode, gid, map_count, map_mode, move_count, res_level, res_star,
                   star_point_1, star_point_2, star_point_3, type)

struct ReqPacketSaveMapData : ReqPacketBase {
    std::string ab_test = "a";
    std::string board_data;
    std::string drop;
    std::string drop_block_prob;
    int32_t gid = 0;
    std::string map_param;
    int32_t mid = 0;
    std::string moving;
    std::string road;
    std::string rotation;
    // "IN" adds the sub-board under the next free mid (mid 0); "UP" replaces mid.
    std::string type;

    ReqPacketSaveMapData() = default;
    // The map record of one sub-board; "drop" is the generator drop text, a "," and the
    // special drop text, or the special drop text alone when there is no generator drop.
    ReqPacketSaveMapData(int32_t gid_, int32_t mid_, GoalTarget goalTarget, const MapBoardData& boardData);
    engine::Json ToJson() const override;
};
ENGINE_JSON_RECORD(ReqPacketSaveMapData, device, device_id, userversion, signed_key, access_token, order, zip,
                   ab_test, board_data, drop, drop_block_prob, gid, map_param, mid, moving, road, rotation, type)
