/*
 * Fills the request records and writes them as JSON. The base constructor gathers the fields
 * common to the requests, and the two save constructors convert a level or one sub-board through
 * its packet type and copy the result over. A failed conversion leaves its reason in packError, so
 * that must be looked at before the record is sent.
 */
#include "core/ReqPacket.h"

#include "board/level/MapData.h"
#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"
#include "core/GlobalSetting.h"
#include "core/NetCommonData.h"
#include "core/PlayerDataManager.h"

// The token is fetched once, when the record is built. The hook is tested first because calling an
// empty std::function throws.
ReqPacketBase::ReqPacketBase()
    : device(NetCommonData::GetStoreMarket()),
      device_id(PlayerDataManager::GetDeviceID()),
      userversion(std::to_string(GlobalSetting::ConfigData.AppVersionNumber)),
      access_token(hooks.accessToken ? hooks.accessToken() : std::string()) {}

// The bodies look the same, but *this has a different type in each, and that type selects the
// fields written. A new record needs its own override, or it would go out with its parent's
// fields.
engine::Json ReqPacketBase::ToJson() const { return engine::WriteRecord(*this); }
engine::Json ReqPacketClearAllMapData::ToJson() const { return engine::WriteRecord(*this); }
engine::Json ReqPacketLanguage::ToJson() const { return engine::WriteRecord(*this); }
engine::Json ReqPacketLevelClearRateLog::ToJson() const { return engine::WriteRecord(*this); }
engine::Json ReqPacketLoadGameData::ToJson() const { return engine::WriteRecord(*this); }
engine::Json ReqPacketLoadGameTable::ToJson() const { return engine::WriteRecord(*this); }
engine::Json ReqPacketLoadMapData::ToJson() const { return engine::WriteRecord(*this); }
engine::Json ReqPacketReloadGameData::ToJson() const { return engine::WriteRecord(*this); }
engine::Json ReqPacketReloadMapData::ToJson() const { return engine::WriteRecord(*this); }
engine::Json ReqPacketSaveGameData::ToJson() const { return engine::WriteRecord(*this); }
engine::Json ReqPacketSaveMapData::ToJson() const { return engine::WriteRecord(*this); }

ReqPacketSaveGameData::ReqPacketSaveGameData(const MapData& mapData) {
    auto level = PacketGameLevelData::FromMapData(mapData);
    if (!level) {
        packError = level.error();
        // gid is still set, so the refused record tells which level it was for; the other level
        // fields keep their defaults.
        gid = mapData.gid;
        return;
    }
    const PacketGameLevelData& p = level.value();
    collect_data = p.collect_data;
    game_mode = p.game_mode;
    gid = p.gid;
    map_count = p.map_count;
    map_mode = p.map_mode;
    move_count = p.move_count;
    res_level = p.res_level;
    res_star = p.res_star;
    star_point_1 = p.star_point_1;
    star_point_2 = p.star_point_2;
    star_point_3 = p.star_point_3;
}

ReqPacketSaveMapData::ReqPacketSaveMapData(int32_t gid_, int32_t mid_, GoalTarget goalTarget,
                                           const MapBoardData& boardData)
    : gid(gid_), mid(mid_), type(mid_ == 0 ? "IN" : "UP") {
    auto map = PacketGameMapData::FromBoard(gid_, mid_, goalTarget, boardData);
    if (!map) {
        packError = map.error();
        return;
    }
    const PacketGameMapData& p = map.value();
    board_data = p.board_data;
    drop = p.drop;
    drop_block_prob = p.drop_block_prob;
    map_param = p.map_param;
    moving = p.moving;
    road = p.road;
    rotation = p.rotation;
}
