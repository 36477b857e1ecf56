// Requests of the level prizes, the prize-centre pieces and the withdrawal records, and what
// their replies fill: the level-prize table, the prize-centre store and the record list.
#include "core/RedPacketData.h"
#include "core/ReplyMap.h"
#include "engine/Log.h"
#include "monetization/FunctionLimitData.h"
#include "redpacket/LevelRedData.h"
#include "redpacket/PrizeCenterMgr.h"

namespace {

void OnLevelPrizeReply(RedPacketData& data, const std::string& text) {
    data.HandleReply("请求红包数据 jsonString:", text, "RedPacketData level prizes", [&data](const ReplyMap& r) {
        if (!r.Has("result")) return;
        const std::string result = r.Text("result");
        if (result == "error") {
            engine::Log::Info("QueryBan Error");
            data.RestartLogin(r);
            return;
        }
        if (result != "success") return;
        if (r.Has("prizeList")) LevelRedData::UpdateLevelRedData(r.List("prizeList"));
        if (r.Has("minAppearInterval")) FunctionLimitData::MinLevelUpRedTime = r.Int("minAppearInterval");
        if (r.Has("maxAppearInterval")) FunctionLimitData::MaxLevelUpRedTime = r.Int("maxAppearInterval");
    });
}

void OnRecordListReply(RedPacketData& data, const std::string& text) {
    data.HandleReply("提现记录 jsonString:", text, "RedPacketData withdrawal records", [&data](const ReplyMap& r) {
        // Emptied whatever the reply says: a failed reply leaves no stale records behind.
        data.recordList.clear();
        if (!r.Has("result")) return;
        const std::string result = r.Text("result");
        if (result == "error") {
            data.RestartLogin(r);
            return;
        }
        if (result != "success") return;
        for (const auto& item : r.List("recordList")) {
            ReplyMap e(item);
            RecordItem record;
            if (e.Has("payTime")) record.time = e.Text("payTime");
            if (e.Has("amount")) record.amount = e.Float("amount");
            if (e.Has("resultCode")) record.resultCode = e.Text("resultCode");
            data.recordList.push_back(record);
        }
    });
}

}  // namespace

void RedPacketData::SendGetLevePrizeRequest(int type) {
    if (BanSendHttp()) return;
    PostRequest(GetUrl(GetLevePrizeUrl), BuildLoginJson(engine::Json{{"type", type}}),
                [this](const std::string& text) { OnLevelPrizeReply(*this, text); });
}

void RedPacketData::SendGetPieceColloectDataRequest() {
    if (BanSendHttp()) return;
    PhoneHttpRequest(std::string(GetPieceCollectData), BuildCommonJson(AppID, deviceID, sid),
                     [](const ReplyMap& reply) { PrizeCenterMgr::getInstance().AnalysisGetPrizeData(reply); }, nullptr);
}

void RedPacketData::SendGetExchangeRecordListRequest() {
    if (BanSendHttp()) return;
    PostRequest(GetUrl(GetRecordListUrl), BuildCommonJson(AppID, deviceID, sid),
                [this](const std::string& text) { OnRecordListReply(*this, text); });
}
