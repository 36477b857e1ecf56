// Requests of the level prizes, the prize-centre pieces and the withdrawal records. Their
// replies are read by the features that show them.
#include "core/RedPacketData.h"
#include "engine/Log.h"

namespace {

void LogOnly(RedPacketData& data, const char* what, const std::string& text) {
    data.PrintReply(what, text);
}

}  // namespace

void RedPacketData::SendGetLevePrizeRequest(int type) {
    if (BanSendHttp()) return;
    PostRequest(GetUrl(GetLevePrizeUrl), BuildLoginJson(engine::Json{{"type", type}}),
                [this](const std::string& text) { LogOnly(*this, "level prizes:", text); });
}

void RedPacketData::SendGetPieceColloectDataRequest() {
    if (BanSendHttp()) return;
    PostRequest(GetUrl(GetPieceCollectData), BuildCommonJson(AppID, deviceID, sid),
                [this](const std::string& text) { LogOnly(*this, "piece collect:", text); });
}

void RedPacketData::SendGetExchangeRecordListRequest() {
    if (BanSendHttp()) return;
    PostRequest(GetUrl(GetRecordListUrl), BuildCommonJson(AppID, deviceID, sid),
                [this](const std::string& text) { LogOnly(*this, "withdrawal records:", text); });
}
