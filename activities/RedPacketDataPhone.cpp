// The phone dial's requests: the daily piece sign-in and a spin of the dial. The server
// decides both outcomes; the success replies go to the phone dial's store.
#include "activities/PhoneDataMgr.h"
#include "core/RedPacketData.h"
#include "core/ReplyMap.h"

namespace {

RedPacketData::ReplyAction PhoneRequestSuccess(void (GetPhoneDataMgr::*reader)(const ReplyMap&), std::function<void()> settled) {
    return [reader, settled](const ReplyMap& reply) {
        (GetPhoneDataMgr::getInstance().*reader)(reply);
        if (settled) settled();
    };
}

// Any other end frees the controls; the store keeps what it had.
RedPacketData::ReplyAction PhoneRequestSettled(std::function<void()> settled) {
    return [settled](const ReplyMap&) {
        if (settled) settled();
    };
}

}  // namespace

bool RedPacketData::SendPhoneSignRequest(std::function<void()> settled) {
    if (BanSendHttp()) return false;
    PhoneHttpRequest(std::string(PhoneSign), BuildCommonJson(AppID, deviceID, sid),
                     PhoneRequestSuccess(&GetPhoneDataMgr::AnalysisPhoneSign, settled), PhoneRequestSettled(settled));
    return true;
}

bool RedPacketData::SendPhoneWheelRequest(std::function<void()> settled) {
    if (BanSendHttp()) return false;
    PhoneHttpRequest(std::string(PhoneWheel), BuildCommonJson(AppID, deviceID, sid),
                     PhoneRequestSuccess(&GetPhoneDataMgr::AnalysisPhoneWheel, settled), PhoneRequestSettled(settled));
    return true;
}
