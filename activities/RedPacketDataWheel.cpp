// The points wheel's two requests: the wheel data and one spin.
#include <memory>

#include "activities/WheelData.h"
#include "core/RedPacketData.h"
#include "engine/Log.h"

std::string RedPacketData::BuildWheelJson(const std::string& appId, const std::string& deviceId, const std::string& sid,
                                          int seccode) {
    engine::Json body = engine::Json::object();
    body["appId"] = appId;
    body["deviceId"] = deviceId;
    body["sid"] = sid;
    body["seccode"] = seccode;
    return engine::WriteJson(body);
}

void RedPacketData::SendGetWheelDataRequest(bool isUpdate) {
    RequestHandlers on;
    on.prefix = "请求幸运大抽奖数据 jsonString:";
    on.handler = "RedPacketData wheel data";
    on.error = [](const ReplyMap&) { engine::Log::Info("QueryBan Error"); };
    on.success = [isUpdate](const ReplyMap& r) { WheelData::AnalysisWheelData(r, isUpdate); };
    SendRequest(GetWheelDataUrl, BuildCommonJson(AppID, deviceID, sid), std::move(on));
}

bool RedPacketData::SendWheelRequest(int seccode) {
    // Whether the reply reached the dial with a turn or an error; a readable reply that did
    // neither (a result it does not know, a success it could not read) frees the dial too.
    auto settled = std::make_shared<bool>(false);
    auto readable = std::make_shared<bool>(false);
    RequestHandlers on;
    on.prefix = "请求抽奖 jsonString:";
    on.handler = "RedPacketData wheel spin";
    on.answered = [] {
        if (hooks.stopLoading) hooks.stopLoading();
    };
    on.readable = [readable](const ReplyMap&) {
        *readable = true;
        if (WheelData::hooks.wheelReplied) WheelData::hooks.wheelReplied();
    };
    on.error = [settled](const ReplyMap&) {
        engine::Log::Info("QueryBan Error");
        *settled = true;
        if (WheelData::hooks.wheelError) WheelData::hooks.wheelError();
    };
    on.success = [settled](const ReplyMap& r) { *settled = WheelData::AnalysisWheelReply(r); };
    on.after = [settled, readable] {
        if (*readable && !*settled && WheelData::hooks.wheelError) WheelData::hooks.wheelError();
    };
    return SendRequest(WheelUrl, BuildWheelJson(AppID, deviceID, sid, seccode), std::move(on));
}
