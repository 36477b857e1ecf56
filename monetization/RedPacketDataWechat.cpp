// The reward-server client's bind of the player's WeChat account.
#include "core/RedPacketData.h"
#include "engine/Log.h"
#include "ui/ENUM_VIEWS.h"
#include "ui/ViewContoller.h"

std::string RedPacketData::BuildWechatBindJson(const std::string& appId, const std::string& deviceId,
                                               const std::string& sessionId, const std::string& wxUnionId,
                                               const std::string& nickname, const std::string& headImgUrl,
                                               const std::string& openId) {
    engine::Json body = engine::Json::object();
    body["appId"] = appId;
    body["deviceId"] = deviceId;
    body["sid"] = sessionId;
    body["unionId"] = wxUnionId;
    body["nickname"] = nickname;
    body["headImgUrl"] = headImgUrl;
    body["openId"] = openId;
    return engine::WriteJson(body);
}

void RedPacketData::SendWechatBindRequest(const std::string& wxUnionId, const std::string& nickname,
                                          const std::string& headImgUrl, const std::string& openId,
                                          std::function<void(bool ok, int status)> done) {
    if (BanSendHttp()) return;
    PostRequest(GetUrl(WechatBindUrl), BuildWechatBindJson(AppID, deviceID, sid, wxUnionId, nickname, headImgUrl, openId),
                [this, done = std::move(done)](const std::string& text) { OnWechatBindReply(text, done); });
}

void RedPacketData::OnWechatBindReply(const std::string& text, const std::function<void(bool ok, int status)>& done) {
    PrintReply("绑定微信 jsonString:", text);
    std::optional<ReplyMap> reply = ReplyMap::Parse(text);
    bool answered = false;
    if (reply) {
        ReplyMap::Handle("RedPacketData wechat bind", *reply, [&](const ReplyMap& r) {
            const std::string result = r.Has("result") ? r.Text("result") : "";
            if (result == "error") RestartLogin(r);
            const int status = r.Has("status") ? r.Int("status") : 0;
            answered = true;
            // -5: the server refused the account, which the bind callback forgets.
            if (status != -5) ViewContoller::CloseView(ENUM_VIEWS::RedGuide);
            if (done) done(result == "success" && status != -5, status);
        });
    } else {
        LogRequestNone();
    }
    // A reply that did not read binds nothing: the player's callback stays pending.
    if (!answered && done) done(false, 0);
}
