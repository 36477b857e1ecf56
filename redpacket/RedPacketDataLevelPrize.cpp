// Requests of the level prizes and the prize-centre pieces, and what their replies fill: the
// level-prize table and the prize-centre store.
#include "core/RedPacketData.h"
#include "core/ReplyMap.h"
#include "engine/Log.h"
#include "monetization/FunctionLimitData.h"
#include "redpacket/LevelRedData.h"
#include "redpacket/PrizeCenterMgr.h"

// Each part of the reply is optional: a missing key leaves the table or the interval limit as it
// was. An error is only logged, so the earlier values stay in use.
void RedPacketData::SendGetLevePrizeRequest(int type) {
    RequestHandlers on;
    on.prefix = "请求红包数据 jsonString:";
    on.handler = "RedPacketData level prizes";
    on.error = [](const ReplyMap&) { engine::Log::Info("QueryBan Error"); };
    on.success = [](const ReplyMap& r) {
        if (r.Has("prizeList")) LevelRedData::UpdateLevelRedData(r.List("prizeList"));
        if (r.Has("minAppearInterval")) FunctionLimitData::MinLevelUpRedTime = r.Int("minAppearInterval");
        if (r.Has("maxAppearInterval")) FunctionLimitData::MaxLevelUpRedTime = r.Int("maxAppearInterval");
    };
    SendRequest(GetLevePrizeUrl, BuildLoginJson(engine::Json{{"type", type}}), std::move(on));
}

void RedPacketData::SendGetPieceColloectDataRequest() {
    // While sending is banned this returns without telling the caller, and the store keeps what it
    // had.
    if (BanSendHttp()) return;
    // No failure handler is passed. The prize-centre requests call this one after a transport
    // failure, so a failure here ends the chain instead of asking again.
    PhoneHttpRequest(std::string(GetPieceCollectData), BuildCommonJson(AppID, deviceID, sid),
                     [](const ReplyMap& reply) { PrizeCenterMgr::getInstance().AnalysisGetPrizeData(reply); }, nullptr);
}
