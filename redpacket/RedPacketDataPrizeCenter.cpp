// The prize centre's requests of the player: a bubble's pool, a spin of the collect wheel and
// the redeem of a prize type. The server decides every outcome; the replies go to the store.
#include "core/RedPacketData.h"
#include "core/ReplyMap.h"
#include "redpacket/PrizeCenterMgr.h"

namespace {

// The reply handlers of one request: the reader on success, and on any end `settled`; a reply
// lost on the way may hide what the server did, so the collect data are asked again.
RedPacketData::ReplyAction PrizeCenterSuccess(std::function<void(const ReplyMap&)> reader, std::function<void()> settled) {
    return [reader = std::move(reader), settled = std::move(settled)](const ReplyMap& reply) {
        reader(reply);
        if (settled) settled();
    };
}

RedPacketData::ReplyAction PrizeCenterFailure(RedPacketData* client, std::function<void()> settled) {
    engine::Ref<RedPacketData> self(client);
    return [self, settled = std::move(settled)](const ReplyMap& reply) {
        if (RedPacketData::IsTransportFailure(reply))
            if (RedPacketData* c = self.Get()) c->SendGetPieceColloectDataRequest();
        if (settled) settled();
    };
}

}  // namespace

std::string RedPacketData::BuildGetPieceFromPoolJson(const std::string& appId, const std::string& deviceId,
                                                     const std::string& sid, int poolid) {
    return BuildSessionJson(appId, deviceId, sid, engine::Json{{"poolId", poolid}});
}

std::string RedPacketData::BuildRedeemPiecePrizeJson(const std::string& appId, const std::string& deviceId,
                                                     const std::string& sid, int typeid_) {
    return BuildSessionJson(appId, deviceId, sid, engine::Json{{"type", typeid_}});
}

bool RedPacketData::SendGetPieceFromPoolRequest(int poolid, std::function<void()> settled) {
    if (BanSendHttp()) return false;
    PhoneHttpRequest(std::string(GetPieceFromPool), BuildGetPieceFromPoolJson(AppID, deviceID, sid, poolid),
                     PrizeCenterSuccess([](const ReplyMap& r) { PrizeCenterMgr::getInstance().AnalysisGetPieceFromPool(r); }, settled),
                     PrizeCenterFailure(this, settled));
    return true;
}

bool RedPacketData::SendRotateCollectWheelRequest(std::function<void()> settled) {
    if (BanSendHttp()) return false;
    PhoneHttpRequest(std::string(RotateCollectWheel), BuildCommonJson(AppID, deviceID, sid),
                     PrizeCenterSuccess([](const ReplyMap& r) { PrizeCenterMgr::getInstance().AnalysisRotateCollectWheel(r); }, settled),
                     PrizeCenterFailure(this, settled));
    return true;
}

bool RedPacketData::SendRedeemPiecePrizeRequest(int typeid_, std::function<void()> settled) {
    if (BanSendHttp()) return false;
    PhoneHttpRequest(std::string(RedeemPiecePrize), BuildRedeemPiecePrizeJson(AppID, deviceID, sid, typeid_),
                     PrizeCenterSuccess([typeid_](const ReplyMap& r) { PrizeCenterMgr::getInstance().AnalysisRedeemPiecePrize(r, typeid_); },
                                        settled),
                     PrizeCenterFailure(this, settled));
    return true;
}
