// Requests of the level prizes, the prize-centre pieces and the withdrawal records, and what
// their replies fill: the level-prize table, the prize-centre store and the record list.
#include "core/RedPacketData.h"
#include "core/ReplyMap.h"
#include "engine/Log.h"
#include "monetization/FunctionLimitData.h"
#include "redpacket/LevelRedData.h"
#include "redpacket/PrizeCenterMgr.h"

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
    if (BanSendHttp()) return;
    PhoneHttpRequest(std::string(GetPieceCollectData), BuildCommonJson(AppID, deviceID, sid),
                     [](const ReplyMap& reply) { PrizeCenterMgr::getInstance().AnalysisGetPrizeData(reply); }, nullptr);
}

void RedPacketData::SendGetExchangeRecordListRequest() {
    RequestHandlers on;
    on.prefix = "提现记录 jsonString:";
    on.handler = "RedPacketData withdrawal records";
    // Emptied whatever the reply says: a failed reply leaves no stale records behind.
    on.readable = [this](const ReplyMap&) { recordList.clear(); };
    on.success = [this](const ReplyMap& r) {
        for (const auto& item : r.List("recordList")) {
            ReplyMap e(item);
            RecordItem record;
            if (e.Has("payTime")) record.time = e.Text("payTime");
            if (e.Has("amount")) record.amount = e.Float("amount");
            if (e.Has("resultCode")) record.resultCode = e.Text("resultCode");
            recordList.push_back(record);
        }
    };
    SendRequest(GetRecordListUrl, BuildCommonJson(AppID, deviceID, sid), std::move(on));
}
